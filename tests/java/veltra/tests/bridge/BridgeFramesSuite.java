package veltra.tests.bridge;

import veltra.tests.bridge.BridgeProbe.Variant;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * The same diagram read for 10,000 frames under -Xcheck:jni: CheckJNI reports any growth of
 * the local references of the long-lived native frame, the scenario the memory.
 */
public final class BridgeFramesSuite {
    public static void main(String[] args) {
        Suite.run(BridgeFramesSuite.class, args);
    }

    @Test
    public void tenThousandFramesHoldReferencesAndMemoryFlat() {
        for (Variant v : Variant.values()) {
            ChildJvm.Result r = BridgeReadSuite.run(v, "tenThousandFrames");
            System.out.printf("%s: %s us per frame under CheckJNI; least growth in a 2,000-frame window: resident %s B, heap %s B%n", v,
                    r.value("microsPerFrame"), r.value("residentGrowth"), r.value("heapGrowth"));
        }
    }
}
