// The Java host's side of the game's bridge: messages from the game arrive in revMessage, messages to
// the game leave through sendJniMessage (implemented in the game's native library).
package com.tembor.tool.jni;

public final class ToolJni {
    /** What the host does with a message from the game (e.g. "Game Exit", 8). */
    public interface Listener {
        void onMessage(String text, int code);
    }

    private static volatile Listener listener;

    private ToolJni() {}

    /** Sets the host's listener; null stops listening (messages are then dropped). */
    public static void setListener(Listener newListener) {
        listener = newListener;
    }

    /** Called by the game with a screen or event message. */
    public static void revMessage(String text, int code) {
        Listener current = listener;
        if (current != null) current.onMessage(text, code);
    }

    /** Sends a message to the game. */
    public static native void sendJniMessage(String text, int code);
}
