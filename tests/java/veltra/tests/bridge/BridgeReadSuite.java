package veltra.tests.bridge;

import veltra.tests.bridge.BridgeProbe.Variant;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/** The diagram reader of both variants, read from a real JVM through the probe library. */
public final class BridgeReadSuite {
    public static void main(String[] args) {
        Suite.run(BridgeReadSuite.class, args);
    }

    static ChildJvm.Result run(Variant variant, String scenario) {
        return ChildJvm.of(ReadScenarios.class, variant.name(), scenario).run().assertExit(0).assertNoCheckJniWarnings();
    }

    static void runBoth(String scenario) {
        for (Variant v : Variant.values()) run(v, scenario);
    }

    @Test
    public void bindsInOrderWithTheNamedMembers() {
        runBoth("bindingOrder");
    }

    @Test
    public void falconVariantServesAnObjectWithoutLookUps() {
        run(Variant.FALCON, "listsOnlyObject");
    }

    @Test
    public void emptyNodeListReadsNoElement() {
        runBoth("emptyNodeList");
    }

    @Test
    public void convertsJavaPixelsToWorld() {
        runBoth("nodeConversion");
    }

    @Test
    public void readsConvertThePixelsJustReadThroughTheViewOfTheirCountOrById() {
        runBoth("conversionsFollowPixelsAndWindow");
    }

    @Test
    public void readsEveryFieldOfAnEdgeInOrder() {
        runBoth("edgeRead");
    }

    @Test
    public void edgeOfSizeZeroStillReadsIdsPatternAttractionAndNodeStart() {
        runBoth("sizeZero");
    }

    @Test
    public void capacityGoesFiveFiveSeven() {
        runBoth("capacityGrowth");
    }

    @Test
    public void wideRowsReadAsTheirOwnGetAnswers() {
        runBoth("wideRowsOfEveryKind");
    }

    @Test
    public void listsOfOtherClassesAnswerThroughTheirOwnMethods() {
        runBoth("listsOfOtherClasses");
    }

    @Test
    public void bitsAtOrBeyondSizeAreNeverRead() {
        runBoth("bitsBeyondSize");
    }

    @Test
    public void elementReadsUseTheListOfTheLatestCount() {
        runBoth("listReferenceHeld");
    }

    @Test
    public void isEdgeWithANodesIdLeavesTheMonitorAsItWas() {
        run(Variant.FULL, "isEdgeWithNodeId");
    }

    @Test
    public void readsByIdThrowZeroAndReleaseTheMonitor() {
        run(Variant.FULL, "readsById");
    }
}
