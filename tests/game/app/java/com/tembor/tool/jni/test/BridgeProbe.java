// Test-only Java host: records what the game sends to the host's listener.
package com.tembor.tool.jni.test;

import com.tembor.tool.jni.ToolJni;

public final class BridgeProbe implements ToolJni.Listener {
    private static String lastText = "";
    private static int lastCode = -1;
    private static int count = 0;

    public static synchronized void install() {
        ToolJni.setListener(new BridgeProbe());
        lastText = "";
        lastCode = -1;
        count = 0;
    }

    @Override
    public void onMessage(String text, int code) {
        synchronized (BridgeProbe.class) {
            lastText = text;
            lastCode = code;
            count++;
        }
    }

    public static synchronized String lastText() { return lastText; }
    public static synchronized int lastCode() { return lastCode; }
    public static synchronized int count() { return count; }
}
