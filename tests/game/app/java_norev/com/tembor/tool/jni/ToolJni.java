// Test-only host class of the right name but without revMessage: the game's messages cannot be delivered.
package com.tembor.tool.jni;

public final class ToolJni {
    private ToolJni() {}

    public static native void sendJniMessage(String text, int code);
}
