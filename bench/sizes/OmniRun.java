package veltra.bench.sizes;

import java.io.File;
import veltra.bench.latency.LoneTargetDiagram;
import veltra.bench.latency.SpokenTouches;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;

/**
 * One run of Pellmoor in this JVM, with Sayvox speaking into the WAV file that
 * SAYVOX_AUDIO_FILE names: frames per second and the editor's waits for the monitor with
 * the stylus resting among the elements, then touches of the lone target, timed to 't'
 * and to the first sample of its name. Arguments: nodes, edges.
 */
public final class OmniRun {
    public static void main(String[] args) throws Exception {
        int nodeCount = Integer.parseInt(args[0]), edgeCount = Integer.parseInt(args[1]);
        SpokenTouches touches = new SpokenTouches("Catalogue", new File(System.getenv("SAYVOX_AUDIO_FILE")));
        Pellmoor omni = new Pellmoor();
        LoneTargetDiagram diagram = touches.startPellmoor(omni, nodeCount, edgeCount);
        OmniSimulator.waitFrames(3, 120_000);
        OmniSimulator.moveDeviceToDiagramPixel(LoneTargetDiagram.AMONG[0], LoneTargetDiagram.AMONG[1]);
        OmniSimulator.waitFrames(5, 120_000);

        RunFigures.measureFramesAndWaits(omni, OmniSimulator::getFrameCount, nodeCount);
        touches.measure(diagram.target.hapticId, 3, RunFigures.touches(nodeCount));
        RunFigures.print("touchToT", touches.toT);
        RunFigures.print("touchToName", touches.endToEnd);
        omni.shutdown();
        touches.dispose();
    }
}
