package veltra.tests.bridge;

import java.io.File;
import java.util.ArrayList;
import java.util.List;
import veltra.tests.bridge.BridgeProbe.Variant;
import veltra.testkit.ChildJvm;
import veltra.testkit.MutantHost;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * Java sides the bridge must refuse: each run ends with exit status 255 and its message,
 * fatalError's on standard error, checkJniException's ("Exception occurred!!!" and the
 * message) on standard output.
 */
public final class BridgeFailureSuite {
    public static void main(String[] args) {
        Suite.run(BridgeFailureSuite.class, args);
    }

    private static final boolean STDERR = true, STDOUT = false;
    private static final String OUT_OF_MEMORY = "Could not allocate memory for the program.\nAborting...";

    private static final class Case {
        final String scenario;
        final Variant[] variants;
        final boolean fatal;
        final String message;
        final List<String> jvmOptions = new ArrayList<>();
        File classesFirst;

        Case(String scenario, boolean fatal, String message, Variant... variants) {
            this.scenario = scenario;
            this.fatal = fatal;
            this.message = message;
            this.variants = variants.length == 0 ? Variant.values() : variants;
        }

        Case option(String option) {
            jvmOptions.add(option);
            return this;
        }
    }

    private static void runAll(Case... cases) {
        List<String> failures = new ArrayList<>();
        for (Case c : cases) {
            for (Variant v : c.variants) {
                ChildJvm child = ChildJvm.of(FailureScenarios.class, v.name(), c.scenario);
                c.jvmOptions.forEach(child::jvmOption);
                if (c.classesFirst != null) child.classesFirst(c.classesFirst);
                ChildJvm.Result r = child.run();
                String name = c.scenario + " " + String.join(" ", c.jvmOptions) + " (" + v + ")";
                try {
                    r.assertExit(255).assertNoCheckJniWarnings();
                    if (c.fatal) {
                        if (!("\n" + r.stderr).contains("\n" + c.message + "\n"))
                            throw new AssertionError("no line \"" + c.message + "\" on standard error");
                    } else if (!("\n" + r.stdout).contains("\nException occurred!!!\n" + c.message + "\n")) {
                        throw new AssertionError("no \"Exception occurred!!!\" and \"" + c.message + "\" on standard output");
                    }
                } catch (AssertionError e) {
                    failures.add(name + ": " + e.getMessage() + "\n" + r.describe());
                }
            }
        }
        if (!failures.isEmpty()) throw new AssertionError(failures.size() + " failed:\n" + String.join("\n\n", failures));
    }

    @Test
    public void listFailures() {
        runAll(new Case("nullNodeList", STDERR, "could not get the node list field of Haptic Class"),
                new Case("nullEdgeList", STDERR, "could not get the edge list field of Haptic Class"),
                new Case("nodeListSizeThrows", STDOUT, "Could not call ArrayList<Node>.size()"),
                new Case("edgeListSizeThrows", STDOUT, "Could not call ArrayList<Edge>.size()"),
                new Case("nodeListGetThrows", STDOUT, "Could not call ArrayList<Node>.get(int) in the haptics nodes"),
                new Case("edgeListGetThrows", STDOUT, "Could not call ArrayList<Edge>.get(int) in the haptics edges"),
                new Case("nullNode", STDERR, "ArrayList<Node>.get(int) returned null in the haptics nodes"),
                new Case("nullEdge", STDERR, "Could not find get current Edge"));
    }

    @Test
    public void edgeFieldFailures() {
        runAll(new Case("nullXs", STDERR, "Cannot get the xs field"),
                new Case("nullYs", STDERR, "Cannot get the ys field"),
                new Case("nullMatrix", STDERR, "Cannot get the adjMatrix field"),
                new Case("nullMatrixRow", STDERR, "Cannot get the adjMatrix field array element"),
                new Case("bitSetGetThrows", STDOUT, "Could not call BitSet.get()"));
    }

    /** Edge.size is the Java side's word: checked against every array before that array is read. */
    @Test
    public void sizeBeyondItsArraysOrNegative() {
        runAll(new Case("xsShorterThanSize", STDERR, "Edge size 4 exceeds the length 3 of its xs array"),
                new Case("ysShorterThanSize", STDERR, "Edge size 4 exceeds the length 3 of its ys array"),
                new Case("matrixShorterThanSize", STDERR, "Edge size 4 exceeds the length 3 of its adjMatrix array"),
                new Case("sizeFarBeyondArrays", STDERR, "Edge size 5000 exceeds the length 4 of its xs array"),
                new Case("sizeBeyondArraysAndMemory", STDERR, "Edge size 1000000 exceeds the length 4 of its xs array"),
                new Case("negativeSize", STDERR, OUT_OF_MEMORY),
                new Case("mostNegativeSize", STDERR, OUT_OF_MEMORY));
    }

    @Test
    public void lookUpsThatThrow() {
        runAll(new Case("lookUpThrows", STDOUT, "Could not call Haptics.getNodeFromIDMethodId in CollectionsManager::isNode",
                        Variant.FULL).option("-Dop=isNode"),
                new Case("lookUpThrows", STDOUT, "Could not call Haptics.getEdgeFromIDMethodId in CollectionsManager::isEdge",
                        Variant.FULL).option("-Dop=isEdge"),
                new Case("lookUpThrows", STDOUT,
                        "Could not call Haptics.getNodeFromIDMethodId in CollectionsManager::getNodeDataFromID",
                        Variant.FULL).option("-Dop=getNodeDataFromID"),
                new Case("lookUpThrows", STDOUT,
                        "Could not call Haptics.getEdgeFromIDMethodId in CollectionsManager::getEdgeDataFromID",
                        Variant.FULL).option("-Dop=getEdgeDataFromID"));
    }

    @Test
    public void bindingFailures() {
        Case node = new Case("missingMember", STDERR, "Could not find the node hapticId field ID");
        node.classesFirst = MutantHost.without("veltra.haptics.Node", "^\\s*public int hapticId;");
        Case edge = new Case("missingMember", STDERR, "Could not find the edge hapticId field ID");
        edge.classesFirst = MutantHost.without("veltra.haptics.Edge", "^\\s*public int hapticId;");
        runAll(new Case("listsOnlyObject", STDERR, "failed to get getNodeFromID of the Haptics class", Variant.FULL),
                node, edge);
    }
}
