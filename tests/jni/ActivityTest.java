import com.plovtek.tessarinth.AssetReader;
import com.plovtek.tessarinth.NativeGame;
import com.plovtek.utils.JNIManager;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;

// Drives the shipped libtessarinth.so the way an Android activity would:
// hands over a writable directory and an asset reader, creates the surface
// (SDL's offscreen renderer here), steps frames, touches in surface pixels,
// pauses, resumes and quits; the save must land in the directory it was given.
// Usage: ActivityTest ASSET_ROOT
public class ActivityTest {
    static int failures = 0;
    static final int W = 1080, H = 1920;   // a phone's surface, not the design size
    static final float STEP = 1f / 60f;

    static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    // Design points (720 x 1280, origin bottom left) to surface pixels.
    static float px(float x) { return x * W / 720f; }
    static float py(float y) { return (1280f - y) * H / 1280f; }

    static void frames(int n) {
        for (int i = 0; i < n; i++) NativeGame.nativeStep(STEP);
    }

    static boolean sent(String call) {
        return JNIManager.calls.contains(call);
    }

    // Steps until the host has been sent `call`, at most `limit` frames.
    static boolean until(String call, int limit) {
        for (int i = 0; i < limit && !sent(call); i++) NativeGame.nativeStep(STEP);
        return sent(call);
    }

    static void tap(float x, float y) {
        NativeGame.nativeTouchDown(px(x), py(y));
        frames(1);
        NativeGame.nativeTouchUp(px(x), py(y));
        frames(1);
    }

    static void drag(float x1, float y1, float x2, float y2) {
        NativeGame.nativeTouchDown(px(x1), py(y1));
        for (int i = 1; i <= 10; i++) {
            frames(1);
            NativeGame.nativeTouchMove(px(x1 + (x2 - x1) * i / 10f), py(y1 + (y2 - y1) * i / 10f));
        }
        frames(1);
        NativeGame.nativeTouchUp(px(x2), py(y2));
        frames(1);
    }

    // "info.dat": little-endian length, the JSON text, the sum of its bytes read as signed.
    static void writeInfoDat(Path p, String json) throws Exception {
        byte[] text = json.getBytes(StandardCharsets.UTF_8);
        long sum = 0;
        for (byte b : text) sum += b;
        ByteBuffer buf = ByteBuffer.allocate(text.length + 16).order(ByteOrder.LITTLE_ENDIAN);
        buf.putLong(text.length).put(text).putLong(sum);
        Files.write(p, buf.array());
    }

    static String readInfoDat(Path p) throws Exception {
        if (!Files.exists(p)) return null;
        byte[] b = Files.readAllBytes(p);
        ByteBuffer buf = ByteBuffer.wrap(b).order(ByteOrder.LITTLE_ENDIAN);
        long n = buf.getLong(0);
        if (n < 0 || n + 16 != b.length) return null;
        long sum = 0;
        for (int i = 0; i < n; i++) sum += b[8 + i];
        if (buf.getLong(8 + (int) n) != sum) return null;
        return new String(b, 8, (int) n, StandardCharsets.UTF_8);
    }

    public static void main(String[] args) throws Exception {
        final Path assets = Paths.get(args[0]);
        final List<String> asked = new ArrayList<>();
        AssetReader reader = new AssetReader() {
            public byte[] read(String name) {
                asked.add(name);
                try {
                    Path p = assets.resolve(name);
                    return Files.isRegularFile(p) ? Files.readAllBytes(p) : null;
                } catch (Exception e) {
                    return null;
                }
            }
            public String version() { return "activity-test"; }
        };
        JNIManager.language = "en-US";
        JNIManager.national = "US";
        Path dir = Files.createTempDirectory("tess-activity");
        Path info = dir.resolve("info.dat");
        try {
            // A second launch: the intro leads to the main menu.
            writeInfoDat(info, "{ \"save_ver\" : 3, \"playCount\" : 1, \"gold\" : 1234, \"sound\" : true }");

            check(NativeGame.nativeInit(dir.toString(), reader), "init takes the writable directory and the reader");
            check(NativeGame.nativeSurfaceCreated(W, H, 2.75f), "the surface starts the game");
            check(sent("send (ILjava/lang/String;)V 38 INTRO"), "the intro is the first scene");
            check(until("send (ILjava/lang/String;)V 38 MAIN", 600), "the intro leads to the main menu");
            check(asked.contains("res/etc/CI_plovtek.png") && asked.stream().anyMatch(n -> n.startsWith("txt/")),
                  "pictures and texts come through the asset reader (" + asked.size() + " asked)");
            check(Files.isDirectory(dir.resolve("asset-cache")), "files the game needs on disk are cached in the writable directory");

            frames(30);   // the menu's fade
            tap(360, 390);   // the day's attendance popup over the menu
            frames(30);
            tap(360, 580);
            check(until("send (ILjava/lang/String;)V 38 ENDLESS", 120), "tapping the endless button opens an endless board");
            frames(40);
            tap(360, 490);   // the endless popup's play button
            frames(20);
            drag(125, 155, 360, 640);   // the left tray piece onto the middle of the board
            frames(30);

            NativeGame.nativePause();
            String saved = readInfoDat(info);
            check(saved != null && saved.contains("\"playCount\" : 2") && !saved.contains("\"save_ver\" : 3,"),
                  "pausing writes the save into the given directory (the launch counted): " + saved);
            int before = JNIManager.calls.size();
            frames(10);
            check(JNIManager.calls.size() == before, "nothing happens while paused");
            NativeGame.nativeResume();

            NativeGame.nativeBackKey();
            check(until("send (I)V 51", 30), "the back key on the board opens the pause popup");
            frames(20);
            tap(360, 510);   // the pause popup's sound button
            frames(30);
            check(NativeGame.nativeStepFrame(STEP, 0f) == 1, "an idle pause popup draws no new frame");
            NativeGame.nativeTouchDown(px(20), py(1260));   // outside every button
            check(NativeGame.nativeStepFrame(STEP, 0f) == 2, "a touch draws one");
            NativeGame.nativeTouchUp(px(20), py(1260));
            frames(2);
            NativeGame.nativeSurfaceChanged(H, W, 2.75f);   // a turn to landscape and back
            frames(2);
            NativeGame.nativeSurfaceChanged(W, H, 2.75f);
            frames(2);
            NativeGame.nativeSafeArea(120, 0, 80, 0);   // a notch and a gesture bar, then gone again
            check(NativeGame.nativeStepFrame(STEP, 0f) == 2, "new safe-area insets draw the screen anew");
            NativeGame.nativeSafeArea(0, 0, 0, 0);
            frames(2);
            NativeGame.nativeQuit();
            saved = readInfoDat(info);
            check(saved != null && saved.contains("\"sound\" : false"), "quitting writes the sound switched off in the pause popup");
            // A new activity in the same process starts the game again on the same save.
            JNIManager.calls.clear();
            check(NativeGame.nativeInit(dir.toString(), reader) && NativeGame.nativeSurfaceCreated(W, H, 2.75f),
                  "a second activity starts the game again");
            check(until("send (ILjava/lang/String;)V 38 MAIN", 600), "and its intro leads to the main menu");
            NativeGame.nativeQuit();
            saved = readInfoDat(info);
            check(saved != null && saved.contains("\"playCount\" : 3") && saved.contains("\"sound\" : false"),
                  "the second launch counted on the first one's save");
            try (var names = Files.list(dir)) {
                Set<String> left = new TreeSet<>();
                names.forEach(p -> left.add(p.getFileName().toString()));
                check(left.stream().noneMatch(n -> n.startsWith("info.dat.")), "no temporary or broken save beside info.dat: " + left);
            }
        } finally {
            try (var files = Files.walk(dir)) {
                files.sorted(Comparator.reverseOrder()).forEach(f -> f.toFile().delete());
            }
        }
        System.out.println(failures == 0 ? "all passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
