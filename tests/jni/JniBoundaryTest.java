import com.plovtek.tessarinth.NativeGame;
import com.plovtek.util.MoreManager;
import com.plovtek.utils.JNIManager;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.TreeSet;

// Loads the native game into a real JVM and checks the boundary as the host
// app meets it. Usage: JniBoundaryTest full|partial
public class JniBoundaryTest {
    static int failures = 0;

    static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    static void same(Object expected, Object actual, String what) {
        boolean ok = expected == null ? actual == null : expected.equals(actual);
        check(ok, what + (ok ? "" : "\n     expected: " + expected + "\n     actual:   " + actual));
    }

    // The JNI descriptor of a method, from what the JVM itself reports.
    static String descriptor(Method m) {
        StringBuilder s = new StringBuilder("(");
        for (Class<?> p : m.getParameterTypes()) s.append(typeCode(p));
        return s.append(')').append(typeCode(m.getReturnType())).toString();
    }

    static String typeCode(Class<?> c) {
        if (c == int.class) return "I";
        if (c == long.class) return "J";
        if (c == boolean.class) return "Z";
        if (c == byte.class) return "B";
        if (c == void.class) return "V";
        if (c.isArray()) return "[" + typeCode(c.getComponentType());
        return "L" + c.getName().replace('.', '/') + ";";
    }

    // The host methods the game calls, by name and signature.
    static final String[] HOST_TABLE = {
        "send (I)V", "send (II)V", "send (ILjava/lang/String;)V", "send (ILjava/lang/String;I)V",
        "send (ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "send (I[B)V", "send (II[B)V",
        "getAppName ()Ljava/lang/String;", "getVersionName ()Ljava/lang/String;",
        "getLanguage ()Ljava/lang/String;", "getNational ()Ljava/lang/String;",
        "ump_showPrivacyOptions ()V", "ump_consentRequest ()V", "ump_getConsentOn ()Z",
        "ump_getConsentProcessEnd ()Z",
    };

    static TreeSet<String> declared(boolean natives) {
        TreeSet<String> out = new TreeSet<>();
        for (Method m : JNIManager.class.getDeclaredMethods()) {
            int mod = m.getModifiers();
            if (!Modifier.isStatic(mod) || !Modifier.isPublic(mod) || Modifier.isNative(mod) != natives) continue;
            out.add(m.getName() + " " + descriptor(m));
        }
        return out;
    }

    // An independent reader of info.dat: little-endian length, text, signed-byte sum.
    static String readInfoDat(Path p) throws Exception {
        byte[] b = Files.readAllBytes(p);
        ByteBuffer buf = ByteBuffer.wrap(b).order(ByteOrder.LITTLE_ENDIAN);
        long n = buf.getLong(0);
        if (n < 0 || n + 16 != b.length) return null;
        long sum = 0;
        for (int i = 0; i < n; i++) sum += b[8 + i];   // Java bytes are signed
        if (buf.getLong(8 + (int) n) != sum) return null;
        return new String(b, 8, (int) n, StandardCharsets.UTF_8);
    }

    static List<String> drain() {
        List<String> c = new ArrayList<>(JNIManager.calls);
        JNIManager.calls.clear();
        return c;
    }

    public static void main(String[] args) throws Exception {
        boolean full = args.length > 0 && args[0].equals("full");
        System.loadLibrary("tessarinth");
        Path dir = Files.createTempDirectory("tess-jni");
        try {
            check(NativeGame.nativeInit(dir.toString(), null), "the writable directory is handed over");
            if (full) fullHost(dir); else partialHost(dir);
        } finally {
            try (var files = Files.walk(dir)) {
                files.sorted(Comparator.reverseOrder()).forEach(f -> f.toFile().delete());
            }
        }
        System.out.println(failures == 0 ? "all passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    static void fullHost(Path dir) throws Exception {
        // The double declares exactly the table; every call below found its method.
        same(new TreeSet<>(Arrays.asList(HOST_TABLE)), declared(false), "host methods are the table's names and signatures");

        same("Tessarinth|2.0.1|ko-KR|KR|true|true", JniTestDriver.callEveryHostMethod(), "text and boolean answers");
        same(Arrays.asList(
                "send (I)V 35",
                "send (II)V 36 3",
                "send (ILjava/lang/String;)V 54 H\u00e9llo \ud55c\uae00 \ud83c\udfb2",
                "send (ILjava/lang/String;I)V 33 board 9",
                "send (ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V 1 a b c",
                "send (I[B)V 3 0300000001000000040000fffe",
                "send (II[B)V 13 8 4b520000000000000000000000000000",
                "getAppName", "getVersionName", "getLanguage", "getNational",
                "ump_showPrivacyOptions", "ump_consentRequest", "ump_getConsentOn", "ump_getConsentProcessEnd"),
             drain(), "each host call arrives through its own signature, texts and bytes intact");

        JNIManager.receive(10);
        same(Arrays.asList("getNational", "send (ILjava/lang/String;I)V 30 KR 16"), drain(),
             "receive 10 asks the country once and answers with the record as text and 16");
        JNIManager.receive(10);
        same(Arrays.asList("send (ILjava/lang/String;I)V 30 KR 16"), drain(), "the country is kept for the session");

        JNIManager.receiveChar(36, "tessarinth_gold_20000");
        same(6100, JniTestDriver.gold(), "receiveChar 36 credits 6000 gold");
        check(JniTestDriver.flushSave(), "the save is written");
        String saved = readInfoDat(dir.resolve("info.dat"));
        check(saved != null && saved.contains("\"gold\" : 6100"), "info.dat rewritten with the new gold");
        List<String> up = drain();
        check(up.size() == 1 && up.get(0).startsWith("send (ILjava/lang/String;)V 15 {"), "the purchase is uploaded");

        JNIManager.receiveChar(16, "{ \"save_ver\" : 40, \"gold\" : 777, \"win_count\" : 3, \"lose_count\" : 2 }");
        JniTestDriver.flushSave();
        up = drain();
        check(up.size() == 1 && up.get(0).contains("\"save_ver\" : 41") && up.get(0).contains("\"gold\" : 777"),
              "receiveChar 16 takes a newer copy and uploads it back with the next version");
        same(777, JniTestDriver.gold(), "the newer copy's gold is held");
        same(3, JNIManager.getWinCount(), "getWinCount");
        same(2, JNIManager.getLoseCount(), "getLoseCount");
        same(1, JNIManager.getMapLevel(), "getMapLevel");
        same(0, JNIManager.getMode(), "getMode");
        JNIManager.receiveChar(16, "{ \"save_ver\" : 5, \"gold\" : 1 }");
        same(777, JniTestDriver.gold(), "an older copy is not taken");
        drain();

        JNIManager.receiveByte(3, new byte[] {3, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 2});
        same(1, JniTestDriver.queuedMoves(), "receiveByte 3 queues a move");
        JNIManager.gameStart(true, new byte[] {7, 7}, new byte[] {0, 0});
        same("none", JniTestDriver.enemyNational(), "gameStart with two zero bytes stores none");
        same(4, JniTestDriver.gameMode(), "gameStart sets the two-player mode");
        check(JniTestDriver.myFirst(), "gameStart passes meFirst");
        same(0, JniTestDriver.queuedMoves(), "gameStart empties the move queue");
        JNIManager.gameStart(false, null, new byte[] {'j', 'p', 0, 0});
        same("jp", JniTestDriver.enemyNational(), "the opponent's country from the second array");

        JNIManager.receiveChar(39, "\u00c7a \ud83c\udfb2");
        same("\u00c7a \ud83c\udfb2", JniTestDriver.enemyName(), "texts from the host arrive as UTF-8 and back");
        same("Text Load Fail", JNIManager.getStr("NO_SUCH_KEY"), "getStr of an unknown key");

        same("ko-KR|com.plovtek.tessarinth|de", JniTestDriver.callConsentHelpers(), "the consent helpers' answers");
        same(Arrays.asList("agm_getLanguage", "agm_getPackage",
                           "agm_openUrl https://policy.example/terms?game=com.plovtek.tessarinth&lang=ko&os=aos",
                           "gdpr_getCountry", "gdpr_openUrl http://gdpr.example/GdprServer/aosdesc.html"),
             drain(), "each consent helper call reaches its class through its own signature");
        promotionEntries();

        JNIManager.callbackAchievement("not an id");
        JNIManager.receiveInt(36, 5);
        JNIManager.receiveChar(36, null);
        same(777, JniTestDriver.gold(), "a null product identifier is no product of ours: nothing is credited");
        drain();
    }

    // The promotion helper's natives: installed ids, then the set-up; a missing text does nothing.
    static void promotionEntries() {
        MoreManager.NativeInstallPackage("com.plovtek.other");
        MoreManager.NativeInstallPackage("com.plovtek.\ud55c");
        MoreManager.NativeMoreSet("AOS_PACKAGE", "webp", "kr", "com.plovtek.tessarinth", "", 0, 0);
        same("com.plovtek.other,com.plovtek.\ud55c|0", JniTestDriver.promotion(), "NativeInstallPackage and NativeMoreSet arrive");
        MoreManager.NativeMoreSet("AOS_PACKAGE", "webp", null, "com.plovtek.tessarinth", "", 1, 0);
        same("com.plovtek.other,com.plovtek.\ud55c|0", JniTestDriver.promotion(), "a null country leaves the set-up alone");
        MoreManager.NativeMoreSet("iOS_APPID", "png", "", "123", "x", 7, 1);
        same("com.plovtek.other,com.plovtek.\ud55c|1", JniTestDriver.promotion(), "any layout but 0 is the tall one");
        MoreManager.NativeInstallPackage(null);
        drain();
    }

    static void partialHost(Path dir) {
        same("Tessarinth|1.0|||true|false", JniTestDriver.callEveryHostMethod(), "missing methods answer empty and false");
        same(Arrays.asList(
                "send (I)V 35",
                "send (II)V 36 3",
                "send (ILjava/lang/String;)V 54 H\u00e9llo \ud55c\uae00 \ud83c\udfb2",
                "send (ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V 1 a b c",
                "send (I[B)V 3 0300000001000000040000fffe",
                "getAppName", "getVersionName", "ump_showPrivacyOptions", "ump_consentRequest", "ump_getConsentOn"),
             drain(), "calls of missing methods (and the wrong signature) are no-ops");

        // Without getNational the session's country is none, so the record is empty text.
        JNIManager.receive(10);
        same(Arrays.asList(), drain(), "the answer to 10 needs the (ILjava/lang/String;I)V send, which is missing");
        JNIManager.receiveChar(36, "tessarinth_gold_2000");
        same(600, JniTestDriver.gold(), "the game goes on after missing calls");
        same("||", JniTestDriver.callConsentHelpers(), "a host without the consent helper classes answers empty");
        same(Arrays.asList(), drain(), "and their calls are no-ops");
        promotionEntries();
        JniTestDriver.flushSave();
        same(1, drain().size(), "and the upload still reaches the host's text send");
    }
}
