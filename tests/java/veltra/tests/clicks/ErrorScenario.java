package veltra.tests.clicks;

import java.util.concurrent.atomic.AtomicBoolean;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;
import veltra.testkit.Check;

/**
 * HL errors queued in the simulated device while the library runs. The errors are queued
 * by the listener while the library waits for it (on the first touch report), so they all
 * wait for the same idle callback. When the listener takes 'e' it writes to standard error
 * how many errors are still queued, which places the command in the library's report.
 *
 * <pre>
 *   three     HL_INVALID_VALUE, HL_DEVICE_ERROR (HD_COMM_ERROR), HL_INVALID_OPERATION
 *   unknown   one device error with the HD code 0x0202 and the device handle 255
 * </pre>
 */
public final class ErrorScenario {
    public static void main(String[] args) {
        ClickSession.main(args, a -> {
            ClickSession s = ClickSession.start(new Pellmoor(), false);
            AtomicBoolean queued = new AtomicBoolean();
            s.before = c -> {
                if (c.cmd() == 't' && !queued.getAndSet(true)) queue(a[0]);
                if (c.cmd() == 'e')
                    System.err.println("listener took 'e' with " + OmniSimulator.getPendingHLErrors() + " HL errors still queued");
            };
            int m = s.mark();
            s.moveTo(s.a);
            s.expect(m, 'e', 0);
            s.settle();
            Check.equal(0, OmniSimulator.getPendingHLErrors(), "the idle callback drained the queue");
            System.out.println("eCommands=" + ClickSession.count(s.since(0), 'e', null));
            s.stop();
        });
    }

    private static void queue(String mode) {
        switch (mode) {
            case "three" -> {
                queue("HL_INVALID_VALUE", 0x0100, 3, 1);
                queue("HL_DEVICE_ERROR", 0x0302, -42, 7);
                queue("HL_INVALID_OPERATION", 0x0103, 12, 10);
            }
            case "unknown" -> queue("HL_DEVICE_ERROR", 0x0202, -5, 255);
            default -> throw new IllegalArgumentException(mode);
        }
    }

    private static void queue(String code, int hdErrorCode, int internalErrorCode, int deviceHandle) {
        if (!OmniSimulator.queueHLError(code, hdErrorCode, internalErrorCode, deviceHandle))
            throw new IllegalStateException("the simulator does not know " + code);
    }
}
