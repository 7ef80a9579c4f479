package veltra.demo;

import java.util.ArrayDeque;
import java.util.Deque;

import veltra.speech.NativeNarrator;

/**
 * The editor's voice. Phrases are said whole, one after the other, on a thread of their
 * own, so a command handler hands over a phrase and returns at once (the haptics library
 * waits for the handler) while the recording, or the listener, still gets every word.
 *
 * <p>The narrator is created and disposed on the speaking thread, as it must be.
 */
public final class Speaker {
    private final Transcript transcript;
    private final Deque<String> queue = new ArrayDeque<>();
    private final Thread thread;
    private boolean speaking;
    private boolean closing;
    /** null until the narrator has been tried; then whether it came up. */
    private Boolean ready;

    public Speaker(Transcript transcript) {
        this.transcript = transcript;
        this.thread = new Thread(this::run, "speaker");
        thread.setDaemon(true);
    }

    /** Starts the voice; false when the speech synthesiser is not available. */
    public boolean start() throws InterruptedException {
        thread.start();
        synchronized (this) {
            while (ready == null) wait();
            return ready;
        }
    }

    /** Queues a phrase and notes it in the transcript. */
    public synchronized void say(String text) {
        transcript.add(Transcript.SPEECH, "\"" + text + "\"");
        queue.addLast(text);
        notifyAll();
    }

    /** Waits until everything queued has been said; false when that took longer than the time given. */
    public synchronized boolean awaitSilence(long timeoutMillis) throws InterruptedException {
        long deadline = System.nanoTime() + timeoutMillis * 1_000_000;
        while (speaking || !queue.isEmpty()) {
            long left = (deadline - System.nanoTime()) / 1_000_000;
            if (left <= 0) return false;
            wait(left);
        }
        return true;
    }

    /** Says what is still queued, then releases the voice. */
    public void close() throws InterruptedException {
        synchronized (this) {
            closing = true;
            notifyAll();
        }
        thread.join(30_000);
    }

    private void run() {
        NativeNarrator narrator = new NativeNarrator();
        boolean up = narrator.init();
        synchronized (this) {
            ready = up;
            notifyAll();
        }
        if (!up) return;
        try {
            while (true) {
                String text;
                synchronized (this) {
                    while (queue.isEmpty() && !closing) wait();
                    if (queue.isEmpty()) break;
                    text = queue.removeFirst();
                    speaking = true;
                }
                narrator.speakWholeText(text);
                synchronized (this) {
                    speaking = false;
                    notifyAll();
                }
            }
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } finally {
            narrator.dispose();
        }
    }
}
