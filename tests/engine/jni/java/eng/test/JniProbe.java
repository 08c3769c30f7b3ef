// Test-only Java class: a static receiver the JNI tests call and read back.
package eng.test;

public class JniProbe {
    private static String lastText = "";
    private static int lastCode = -1;
    private static int calls = 0;

    public static synchronized void receive(String text, int code) {
        lastText = text;
        lastCode = code;
        calls++;
    }

    public static synchronized String lastText() { return lastText; }
    public static synchronized int lastCode() { return lastCode; }
    public static synchronized int calls() { return calls; }
}
