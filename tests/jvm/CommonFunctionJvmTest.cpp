/*
 * Drives the CommonFunction singleton against a recording Java side and checks both directions of
 * the bridge: which call arrives in Java and what value comes back. Three tables, split by return
 * type, pair a lambda with the text of the call it should cause. The tests loop over these tables
 * while Java answers normally, returns null, throws, or has no usable singleton. The comparisons
 * count on JavaSide::takeCalls() handing over just the calls recorded since the previous take, so
 * a call left untaken shows up in the next comparison.
 */
#include "BridgeJvmFixture.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::string_literals;
using Calls = std::vector<std::string>;

// A command has no return value, so the recorded Java call is the only thing a test can compare.
struct CommandCase {
    // The bridge comes in as a parameter, so building the table does not touch the singleton.
    std::function<void(CommonFunction&)> call;
    // Written as the Java side records it: method name, then the arguments joined by commas
    // without spaces, texts in quotes. Floats have a decimal part, so the C++ argument 2 for a
    // float parameter is expected as 2.0 and 1.5f as 1.5.
    std::string expected;
};

// Every command with arguments that tell their positions apart.
const std::vector<CommandCase>& commandCases() {
    // Built on the first call and kept, so the returned reference stays valid for every test. The
    // expected text names the Java method, which need not match the C++ one: showAlert is expected
    // to arrive as showDialogAds. Numbers within one call mostly differ, so two swapped arguments
    // change the text; a new row should keep that up.
    static const std::vector<CommandCase> cases = {
        {[](CommonFunction& b) { b.initLoadingIndicator(); }, "initLoadingIndicator()"},
        {[](CommonFunction& b) { b.showLoadingIndicator("wait"); }, "showLoadingIndicator(\"wait\")"},
        {[](CommonFunction& b) { b.hideLoadingIndicator(); }, "hideLoadingIndicator()"},
        {[](CommonFunction& b) { b.unregisterNotifications(); }, "unregisterNotifications()"},
        {[](CommonFunction& b) { b.scheduleNotification("Lunch!", "DAILY_2100", 1470, 0, true, 1440); },
         "scheduleNotification(\"Lunch!\",\"DAILY_2100\",1470,0,true,1440)"},
        {[](CommonFunction& b) { b.cancelNotification("DAILY_2100"); }, "cancelNotification(\"DAILY_2100\")"},
        {[](CommonFunction& b) { b.cancelAllNotifications(); }, "cancelAllNotifications()"},
        {[](CommonFunction& b) { b.initGameShare(); }, "initGameShare()"},
        {[](CommonFunction& b) { b.setGameShareInfo("title", "text", "https://x.test/a", "/tmp/shot.png"); },
         "setGameShareInfo(\"title\",\"text\",\"https://x.test/a\",\"/tmp/shot.png\")"},
        {[](CommonFunction& b) { b.showGameShare(); }, "showGameShare()"},
        {[](CommonFunction& b) { b.showGameShareMail("help@x.test"); }, "showGameShareMail(\"help@x.test\")"},
        {[](CommonFunction& b) { b.showGameShareTwitter(); }, "showGameShareTwitter()"},
        {[](CommonFunction& b) { b.showGameShareFacebook(); }, "showGameShareFacebook()"},
        {[](CommonFunction& b) { b.showGameShareLine(); }, "showGameShareLine()"},
        {[](CommonFunction& b) { b.showGameShareInstagram(); }, "showGameShareInstagram()"},
        {[](CommonFunction& b) { b.showGameShareWeibo(); }, "showGameShareWeibo()"},
        {[](CommonFunction& b) { b.pauseAdsLoading(); }, "pauseAdsLoading()"},
        {[](CommonFunction& b) { b.resumeAdsLoading(); }, "resumeAdsLoading()"},
        {[](CommonFunction& b) { b.initAmazon("key", true); }, "initAmazon(\"key\",true)"},
        {[](CommonFunction& b) { b.showAmazon(); }, "showAmazon()"},
        {[](CommonFunction& b) { b.hideAmazon(); }, "hideAmazon()"},
        {[](CommonFunction& b) { b.showAmazonDialog(); }, "showAmazonDialog()"},
        {[](CommonFunction& b) { b.showDialogAds("t", "m", "no", "yes", "u"); },
         "showDialogAds(\"t\",\"m\",\"no\",\"yes\",\"u\")"},
        {[](CommonFunction& b) { b.showAlert("t2", "m2", "n2", "p2", "u2"); },
         "showDialogAds(\"t2\",\"m2\",\"n2\",\"p2\",\"u2\")"},
        {[](CommonFunction& b) { b.initAdmob("app"); }, "initAdmob(\"app\")"},
        {[](CommonFunction& b) { b.createAdmobBanner(3, "unit", 1.5f, 2, 640, 100, 640, 1136, 1080, 1920, true); },
         "createAdmobBanner(3,\"unit\",1.5,2.0,640.0,100.0,640.0,1136.0,1080.0,1920.0,true)"},
        {[](CommonFunction& b) { b.showAdmobBanner(3); }, "showAdmobBanner(3)"},
        {[](CommonFunction& b) { b.hideAdmobBanner(-1); }, "hideAdmobBanner(-1)"},
        {[](CommonFunction& b) { b.createAdmobInterstitial("inter", false); },
         "createAdmobInterstitial(\"inter\",false)"},
        {[](CommonFunction& b) { b.showAdmobInterstitial("inter", true); }, "showAdmobInterstitial(\"inter\",true)"},
        {[](CommonFunction& b) { b.createAdmobVideo("video"); }, "createAdmobVideo(\"video\")"},
        {[](CommonFunction& b) { b.showAdmobVideo(); }, "showAdmobVideo()"},
        {[](CommonFunction& b) { b.initAdGeneration(); }, "initAdGeneration()"},
        {[](CommonFunction& b) { b.createAdGenerationBanner(2, "loc", 0, 924, 640, 100, 640, 1024, 720, 1280, false); },
         "createAdGenerationBanner(2,\"loc\",0.0,924.0,640.0,100.0,640.0,1024.0,720.0,1280.0,false)"},
        {[](CommonFunction& b) { b.showAdGenerationBanner(2); }, "showAdGenerationBanner(2)"},
        {[](CommonFunction& b) { b.hideAdGenerationBanner(2); }, "hideAdGenerationBanner(2)"},
        {[](CommonFunction& b) { b.initYomob("yo"); }, "initYomob(\"yo\")"},
        {[](CommonFunction& b) { b.createYomobVideo("scene"); }, "createYomobVideo(\"scene\")"},
        {[](CommonFunction& b) { b.showYomobVideo(); }, "showYomobVideo()"},
        {[](CommonFunction& b) { b.showYomobTestView(); }, "showYomobTestView()"},
        {[](CommonFunction& b) { b.initAID("media"); }, "initAID(\"media\")"},
        {[](CommonFunction& b) { b.startAIDLoading(); }, "startAIDLoading()"},
        {[](CommonFunction& b) { b.stopAIDLoading(); }, "stopAIDLoading()"},
        {[](CommonFunction& b) { b.showAIDDialog(); }, "showAIDDialog()"},
        {[](CommonFunction& b) { b.initNend(); }, "initNend()"},
        {[](CommonFunction& b) { b.createNendInterstitial("key", "spot"); },
         "createNendInterstitial(\"key\",\"spot\")"},
        {[](CommonFunction& b) { b.showNendInterstitial(); }, "showNendInterstitial()"},
        {[](CommonFunction& b) { b.createNendInterstitialVideo("k", "s", "user", "fallback", true); },
         "createNendInterstitialVideo(\"k\",\"s\",\"user\",\"fallback\",true)"},
        {[](CommonFunction& b) { b.showNendInterstitialVideo("s", false); }, "showNendInterstitialVideo(\"s\",false)"},
        {[](CommonFunction& b) { b.createNendFullBoard("k", "s", true); }, "createNendFullBoard(\"k\",\"s\",true)"},
        {[](CommonFunction& b) { b.showNendFullBoard("s", true); }, "showNendFullBoard(\"s\",true)"},
        {[](CommonFunction& b) { b.initImobile("pub", "media"); }, "initImobile(\"pub\",\"media\")"},
        {[](CommonFunction& b) { b.createImobile("spot", true); }, "createImobile(\"spot\",true)"},
        {[](CommonFunction& b) { b.showImobile("spot", false); }, "showImobile(\"spot\",false)"},
        {[](CommonFunction& b) { b.initAdfurikun(); }, "initAdfurikun()"},
        {[](CommonFunction& b) { b.createAdfurikunInterstitial("app", false); },
         "createAdfurikunInterstitial(\"app\",false)"},
        {[](CommonFunction& b) { b.showAdfurikunInterstitial("app", true); },
         "showAdfurikunInterstitial(\"app\",true)"},
        {[](CommonFunction& b) { b.createAdfurikunVideo("app"); }, "createAdfurikunVideo(\"app\")"},
        {[](CommonFunction& b) { b.showAdfurikunVideo(); }, "showAdfurikunVideo()"},
        {[](CommonFunction& b) { b.createAdfurikunNativeVideo("app", 1, 2, 3, 4, 5, 6, 7, 8.25f); },
         "createAdfurikunNativeVideo(\"app\",1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.25)"},
        {[](CommonFunction& b) { b.showAdfurikunNativeVideo(); }, "showAdfurikunNativeVideo()"},
        {[](CommonFunction& b) { b.hideAdfurikunNativeVideo(); }, "hideAdfurikunNativeVideo()"},
        {[](CommonFunction& b) { b.initWebView(); }, "initWebView()"},
        {[](CommonFunction& b) { b.hideWebView(); }, "hideWebView()"},
        {[](CommonFunction& b) { b.openUrl("https://x.test/?a=1&b=2", true); },
         "openUrl(\"https://x.test/?a=1&b=2\",true)"},
        {[](CommonFunction& b) { b.preLoadUrl("https://x.test/more"); }, "preLoadUrl(\"https://x.test/more\")"},
        {[](CommonFunction& b) { b.showPreLoadedUrl(); }, "showPreLoadedUrl()"},
    };
    return cases;
}

// A query adds a return value to check, and with it a second question: what the caller gets when
// Java cannot answer.
struct QueryCase {
    std::function<bool(CommonFunction&)> call;
    std::string expected;
    // The answer expected when the Java method throws or the singleton cannot be had. The failure
    // tests make Java offer the opposite value, so this must be the bridge's own fallback.
    bool defaultAnswer;
};

const std::vector<QueryCase>& queryCases() {
    // The fallback is not the same for all rows: checkNotificationsPermission and
    // registerNotifications fall back to true, the others to false. A new query needs its fallback
    // looked up, not copied from its neighbour.
    static const std::vector<QueryCase> cases = {
        {[](CommonFunction& b) { return b.isAppInstalled("com.other"); }, "isAppInstalled(\"com.other\")", false},
        {[](CommonFunction& b) { return b.isTablet(); }, "isTablet()", false},
        {[](CommonFunction& b) { return b.isGoogleApiAvailable(); }, "isGoogleApiAvailable()", false},
        {[](CommonFunction& b) { return b.isChinaRelease(); }, "isChinaRelease()", false},
        {[](CommonFunction& b) { return b.checkNotificationsPermission(); }, "checkNotificationsPermission()", true},
        {[](CommonFunction& b) { return b.registerNotifications(); }, "registerNotifications()", true},
        {[](CommonFunction& b) { return b.isNotificationScheduled("DAILY_2100"); },
         "isNotificationScheduled(\"DAILY_2100\")", false},
        {[](CommonFunction& b) { return b.isAdmobVideoReady(); }, "isAdmobVideoReady()", false},
        {[](CommonFunction& b) { return b.isYomobVideoReady(); }, "isYomobVideoReady()", false},
        {[](CommonFunction& b) { return b.isAdfurikunVideoReady(); }, "isAdfurikunVideoReady()", false},
        {[](CommonFunction& b) { return b.isWebViewVisible(); }, "isWebViewVisible()", false},
        {[](CommonFunction& b) { return b.isUrlPreLoaded(); }, "isUrlPreLoaded()", false},
    };
    return cases;
}

// Has no field for a default because the tests expect the empty string from each text query when
// Java gives null or throws.
struct TextCase {
    std::function<std::string(CommonFunction&)> call;
    std::string expected;
};

const std::vector<TextCase>& textCases() {
    // None of these takes an argument, so the expected text is the bare name with empty
    // parentheses.
    static const std::vector<TextCase> cases = {
        {[](CommonFunction& b) { return b.getPackageName(); }, "getPackageName()"},
        {[](CommonFunction& b) { return b.getPackageVersion(); }, "getPackageVersion()"},
        {[](CommonFunction& b) { return b.getOSVersion(); }, "getOSVersion()"},
        {[](CommonFunction& b) { return b.getModelName(); }, "getModelName()"},
        {[](CommonFunction& b) { return b.getScheduledNotifications(); }, "getScheduledNotifications()"},
    };
    return cases;
}

using CommonFunctionJvm = FakeJavaSideTest;

// Comparing with a list of exactly one entry also catches a command that calls Java twice or not
// at all. Taking the calls inside the loop keeps a wrong row from disturbing the rows after it.
TEST_F(CommonFunctionJvm, EveryCommandReachesItsJavaMethodWithItsArguments) {
    auto& bridge = CommonFunction::getInstance();
    for (const CommandCase& c : commandCases()) {
        c.call(bridge);
        EXPECT_EQ(JavaSide::takeCalls(), Calls{c.expected});
    }
}

TEST_F(CommonFunctionJvm, EveryQueryReturnsWhatJavaAnswers) {
    auto& bridge = CommonFunction::getInstance();
    // Both answers are tried because a query that ignored Java and returned a constant would pass
    // with one of them.
    for (const bool answer : {true, false}) {
        JavaSide::setBooleanResult(answer);
        for (const QueryCase& c : queryCases()) {
            EXPECT_EQ(c.call(bridge), answer) << c.expected;
            EXPECT_EQ(JavaSide::takeCalls(), Calls{c.expected});
        }
    }
    // One text serves all text queries; the recorded call is what tells them apart.
    JavaSide::setTextResult(u"com.velmora.kobaru");
    for (const TextCase& c : textCases()) {
        EXPECT_EQ(c.call(bridge), "com.velmora.kobaru");
        EXPECT_EQ(JavaSide::takeCalls(), Calls{c.expected});
    }
    // This value needs more than 32 bits (the largest unsigned 32-bit number is 4294967295), so
    // narrowing it anywhere on the way would change it and fail the comparison.
    JavaSide::setLongResult(1766480000123);
    EXPECT_EQ(bridge.getCurrentTime(), 1766480000123);
    EXPECT_EQ(JavaSide::takeCalls(), Calls{"getCurrentTime()"});
}

// These operations exist in the C++ interface but must leave Java alone. The single check at the
// end covers all four, since one stray call from any of them would make the list non-empty.
TEST_F(CommonFunctionJvm, OperationsWithoutAJavaMethodCallNothing) {
    auto& bridge = CommonFunction::getInstance();
    EXPECT_EQ(bridge.getIDFA(), "");
    bridge.grantNotificationsPermission();
    bridge.createAdmobNative("native");
    // The callback does nothing; the point is that storing it causes no Java call.
    bridge.setAdsAdmobNativeCallback(
        [](const std::string&, const std::string&, const std::string&, const std::string&, const std::string&) {});
    EXPECT_EQ(JavaSide::takeCalls(), Calls{});
}

TEST_F(CommonFunctionJvm, TextsKeepEveryCharacterInBothDirections) {
    auto& bridge = CommonFunction::getInstance();
    // "お弁当 🍱" with a NUL: characters beyond U+FFFF and U+0000 are where plain UTF-8 and Java's differ.
    bridge.showGameShareMail("\xE3\x81\x8A\xE5\xBC\x81\xE5\xBD\x93 \xF0\x9F\x8D\xB1\0!"s);
    EXPECT_EQ(JavaSide::takeCalls(), Calls{"showGameShareMail(\"\\u304a\\u5f01\\u5f53 \\ud83c\\udf71\\u0000!\")"});
    // The way back starts from UTF-16, where the last character is two units. It must come out as
    // the four bytes F0 9F 8D B1, not as two three-byte surrogates as in Java's modified UTF-8.
    JavaSide::setTextResult(u"\u304a\u5f01\u5f53 \U0001F371");
    EXPECT_EQ(bridge.getModelName(), "\xE3\x81\x8A\xE5\xBC\x81\xE5\xBD\x93 \xF0\x9F\x8D\xB1");
    // Bytes that are not UTF-8 arrive as U+FFFD instead of aborting a checking VM.
    bridge.showLoadingIndicator("a\xFF");
    // getModelName() is still in the list because nothing took the calls after it. Only the bad
    // byte is replaced; the "a" before it survives. The extra parentheses keep the comma inside
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(JavaSide::takeCalls(), (Calls{"getModelName()", "showLoadingIndicator(\"a\\ufffd\")"}));
}

// A Java method may return null without throwing, which is a different path through the bridge
// from the exception case below.
TEST_F(CommonFunctionJvm, NullJavaTextsBecomeEmpty) {
    JavaSide::setTextResult(nullptr);
    for (const TextCase& c : textCases()) {
        EXPECT_EQ(c.call(CommonFunction::getInstance()), "") << c.expected;
    }
    // The number of calls shows that the empty texts came from Java's null and not from calls that
    // were skipped.
    EXPECT_EQ(JavaSide::takeCalls().size(), textCases().size());
    EXPECT_TRUE(noExceptionPending());
}

// After each call the pending exception is checked at once, because one left behind would make the
// next JNI call illegal and blur which method was at fault.
TEST_F(CommonFunctionJvm, ThrowingJavaMethodsGiveTheDefaultAndLeaveNoExceptionPending) {
    auto& bridge = CommonFunction::getInstance();
    JavaSide::setThrowing(true);
    for (const QueryCase& c : queryCases()) {
        // Java is set to the opposite of the fallback, so a result that slipped through in spite
        // of the exception would be noticed.
        JavaSide::setBooleanResult(!c.defaultAnswer);
        EXPECT_EQ(c.call(bridge), c.defaultAnswer) << c.expected;
        EXPECT_TRUE(noExceptionPending()) << c.expected;
    }
    for (const TextCase& c : textCases()) {
        EXPECT_EQ(c.call(bridge), "") << c.expected;
        EXPECT_TRUE(noExceptionPending()) << c.expected;
    }
    // The number query falls back to 0. It belongs to no table, which is why the count further
    // down adds 1.
    EXPECT_EQ(bridge.getCurrentTime(), 0);
    for (const CommandCase& c : commandCases()) {
        c.call(bridge);
        EXPECT_TRUE(noExceptionPending()) << c.expected;
    }
    // Every method was reached, and the bridge works normally once Java stops throwing.
    EXPECT_EQ(JavaSide::takeCalls().size(), queryCases().size() + textCases().size() + 1 + commandCases().size());
    // This test sets no text, so "text" is the fixture's own answer. Getting it here shows that
    // the earlier failures did not leave the bridge in a broken state.
    JavaSide::setThrowing(false);
    EXPECT_EQ(bridge.getPackageName(), "text");
}

// Here the failure comes one step earlier than in the test above: there is no Java object to call
// a method on.
TEST_F(CommonFunctionJvm, ANullOrThrowingSingletonGivesDefaultsWithoutCallingAnything) {
    auto& bridge = CommonFunction::getInstance();
    // Any text but the empty one would do, so that an empty result can only be the fallback.
    JavaSide::setTextResult(u"not the default");
    // In one mode the getter returns null, in the other it throws; both must look the same to a
    // C++ caller.
    for (const auto mode : {JavaSide::NullInstance, JavaSide::ThrowingGetter}) {
        JavaSide::setInstanceMode(mode);
        for (const QueryCase& c : queryCases()) {
            JavaSide::setBooleanResult(!c.defaultAnswer);
            EXPECT_EQ(c.call(bridge), c.defaultAnswer) << c.expected;
        }
        // One text query and one command stand for their tables here, while the queries run in
        // full because their fallbacks differ.
        EXPECT_EQ(bridge.getPackageName(), "");
        bridge.initAdmob("app");
        EXPECT_EQ(bridge.getJavaInstance(), nullptr);
        EXPECT_TRUE(noExceptionPending());
        // An empty list proves that no instance method was reached, so the defaults were not
        // answers from Java. It also leaves nothing over for the second mode.
        EXPECT_EQ(JavaSide::takeCalls(), Calls{});
    }
}

TEST_F(CommonFunctionJvm, AnotherThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
    std::string answer;
    // A std::thread starts out unknown to the Java VM, so its first bridge call has to attach it
    // before anything can be called.
    std::thread worker([&] {
        answer = CommonFunction::getInstance().getPackageName();
        CommonFunction::getInstance().showAdmobBanner(7);
        // Checked from inside the worker, while it still runs. After two calls the thread must
        // still be attached, under the name the Java side is asked for.
        EXPECT_TRUE(JavaSide::isThreadAlive("kobaru-native"));
    });
    // Joining first makes it legal to read answer here without a lock, and means that the last
    // check looks at a thread that has ended.
    worker.join();
    EXPECT_EQ(answer, "text");
    EXPECT_EQ(JavaSide::takeCalls(), (Calls{"getPackageName()", "showAdmobBanner(7)"}));
    // The worker never detaches itself explicitly, so the thread's end has to do it.
    EXPECT_FALSE(JavaSide::isThreadAlive("kobaru-native"));
}

} // namespace
