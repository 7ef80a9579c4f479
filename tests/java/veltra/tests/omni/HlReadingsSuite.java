package veltra.tests.omni;

import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * Pellmoor where HL may behave otherwise than the simulated Omni does by default: each
 * case runs under the readings of HL that can break it (and under the default), one
 * child JVM per run.
 */
public class HlReadingsSuite {
    public static void main(String[] args) {
        Suite.run(HlReadingsSuite.class, args);
    }

    private static ChildJvm.Result run(String mode, String readings) {
        return ChildJvm.of(HlReadingsScenario.class, mode, readings).run().assertNoCheckJniWarnings().assertExit(0);
    }

    /** A run that raised no HL error either. */
    private static ChildJvm.Result clean(String mode, String readings) {
        ChildJvm.Result r = run(mode, readings);
        Check.notContains(r.stderr, "HL Error", "HL errors under " + readings);
        return r;
    }

    private static void expect(ChildJvm.Result r, String key, String expected, String readings) {
        Check.equal(expected, r.value(key), key + " under " + readings + "\n" + r.describe());
    }

    @Test
    public void aContactOverBeforeTheLibraryChecksEventsIsNeverANameWithoutItsU() {
        // Touch then untouch as a pair; or the untouch first, in the same check or with the
        // touch a check later: a contact already over is not announced at all.
        String[][] cases = {
            {"touch-order=paired", "s 7,t 7,u 0"},
            {"touch-order=untouch-first", ""},
            {"touch-order=late-touch", ""},
        };
        for (String[] c : cases) {
            ChildJvm.Result r = clean("contactBetweenChecks", c[0]);
            expect(r, "commands", c[1], c[0]);
            expect(r, "announced", "none", c[0]);
            expect(r, "again", "s 7,t 7,u 0", c[0]);
        }
    }

    @Test
    public void clicksAfterTheTouchedElementsWereRemovedAskHlNothingAboutThem() {
        for (String readings : new String[] {"default", "shape-query=rendered"}) {
            ChildJvm.Result r = clean("queriesOfGoneShapes", readings);
            expect(r, "commands", "", readings);
        }
    }

    @Test
    public void aDropAfterJavaReplacedTheCarriedNodeMovesNothingEvenWhenHlHandsItsIdOut() {
        String[][] cases = {{"default", "false"}, {"id-reuse=lowest", "true"}};
        for (String[] c : cases) {
            ChildJvm.Result r = clean("reusedIdCarried", c[0]);
            expect(r, "sameId", c[1], c[0]);
            expect(r, "afterDrop", "", c[0]);
        }
    }

    @Test
    public void aBurstOfDeviceErrorsIsReportedErrorByErrorAndTheSessionGoesOn() {
        ChildJvm.Result r = run("deviceErrorBurst", "default");
        expect(r, "errors", "50", "default");
        expect(r, "after", "s 5,t 5", "default");
        Check.contains(r.stderr, "HD Error : HD_EXCEEDED_MAX_VELOCITY", "the error's name on standard error");
    }

    @Test
    public void frictionOnConstraintsHoldsTheProxyOnASolidEdgeAndNotOnADottedOne() {
        // Solid edges have static friction 0.5: 1.65 N of the Omni's 3.3 N before the proxy
        // slides; dotted edges none (their texture is the friction effect).
        String[][] cases = {{"constraint-friction=off", "0.0", "0.1"}, {"constraint-friction=on", "1.5", "1.7"}};
        for (String[] c : cases) {
            ChildJvm.Result r = clean("edgeFriction", c[0]);
            double solid = Double.parseDouble(r.value("solid"));
            double dotted = Double.parseDouble(r.value("dotted"));
            System.out.println(c[0] + ": force to slide along a solid edge " + solid + " N, a dotted one " + dotted + " N");
            Check.isTrue(solid >= Double.parseDouble(c[1]) && solid <= Double.parseDouble(c[2]),
                    "solid edge under " + c[0] + ": " + solid + " N\n" + r.describe());
            Check.isTrue(dotted < 0.1, "dotted edge under " + c[0] + ": " + dotted + " N\n" + r.describe());
        }
    }

    @Test
    public void aNodeReachedWhereItsEdgeEndsIsAnnouncedAloneWhicheverConstraintHolds() {
        // By kind the node holds; the nearest is a tie there, which the edge's lower id wins.
        String[][] cases = {
            {"constraint-choice=kind", "node"},
            {"constraint-choice=holder", "node"},
            {"constraint-choice=nearest", "edge"},
        };
        for (String[] c : cases) {
            ChildJvm.Result r = clean("nodeOlderEdge", c[0]);
            expect(r, "holder", c[1], c[0]);
            expect(r, "beyondNode", "s 2,t 2", c[0]);
        }
    }

    @Test
    public void followingAStrongEdgeIntoItsNodeCapturesTheNodeWhicheverConstraintHolds() {
        // The hand stops within the node's snap distance, short of its point: by kind the
        // node takes the proxy; the edge already holding it, or nearer than the node, would
        // keep it unless it gives way.
        // What follows the node's announcement is what the default reading gives there.
        String byKind = null;
        for (String readings : new String[] {"constraint-choice=kind", "constraint-choice=holder",
                                             "constraint-choice=nearest", "strict"}) {
            ChildJvm.Result r = clean("edgeIntoNode", readings);
            String commands = r.value("intoNode");
            Check.isTrue(commands.startsWith("s 2,t 2"), "the node announced under " + readings + "\n" + r.describe());
            if (byKind == null) byKind = commands;
            expect(r, "intoNode", byKind, readings);
            expect(r, "onNode", "true", readings);
        }
    }

    @Test
    public void anAttractionToANodeBesideAStrongEdgeEndsOnTheNodeWhicheverConstraintHolds() {
        for (String readings : new String[] {"constraint-choice=kind", "constraint-choice=holder",
                                             "constraint-choice=nearest", "strict"}) {
            ChildJvm.Result r = clean("attractionPastAnEdge", readings);
            expect(r, "toNode", "u 0,s 2,t 2", readings);
            expect(r, "onNode", "true", readings);
            expect(r, "pulling", "false", readings);
        }
    }
}
