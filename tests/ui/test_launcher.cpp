// The launcher's pieces, in process: the HDMI-output wait, the language
// choice, the reaction to the root object, the resource bundle, the crash
// handler (in child processes) and the file log format.
#include "cglobal_ulm_desktop.h"
#include "crashhandler.h"
#include "hdmiwait.h"
#include "language.h"
#include "launcher.h"
#include "logfile.h"
#include "uiprocmain.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QResource>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

void crashNow();

namespace {

// Fake output and clock for the wait: connected from test number g_connectAt
// (1-based; 0 never).
int g_tests = 0;
int g_sleeps = 0;
int g_connectAt = 0;
bool fakeConnected() {
    return ++g_tests == g_connectAt;
}
void fakeSleep() {
    ++g_sleeps;
}

void onAlarm(int) {}

// Runs this program again as a crashing child (`mode`), with standard
// output on `outPath` and standard error on `errPath`; returns its wait
// status, or -1 when it hung. A fresh exec, so the child starts without the
// test's threads and locks.
int runChild(const char *mode, const QString &outPath, const QString &errPath) {
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray out8 = outPath.toLocal8Bit(), err8 = errPath.toLocal8Bit();
    pid_t pid = fork();
    if (pid == 0) {
        struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        int out = open(out8.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err8.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execl(self.constData(), self.constData(), "--crash-child", mode, (char *)nullptr);
        _exit(98);
    }
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

void childPlain() {
    installCrashHandler();
    crashNow();
}

// A fault while the faulting thread holds the stdio lock: a handler that
// used stdio would wait for itself for ever.
void childStdioLocked() {
    installCrashHandler();
    printf("buffered before the fault ");
    flockfile(stdout);
    crashNow();
}

void childNoStdout() {
    installCrashHandler();
    close(STDOUT_FILENO);
    crashNow();
}

QString readText(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Global and volatile, so the compiler cannot prove the store faults;
// external, so the backtrace can name the function.
int *volatile g_nowhere = nullptr;

__attribute__((noinline)) void crashNow() {
    *(volatile int *)g_nowhere = 42;
}

class TestLauncher : public QObject {
    Q_OBJECT

  private slots:
    void hdmiWait_data() {
        QTest::addColumn<int>("initTime");
        QTest::addColumn<int>("connectAt");
        QTest::addColumn<int>("tests");
        QTest::addColumn<int>("sleeps");
        QTest::addColumn<bool>("connected");
        QTest::newRow("8, never") << 8 << 0 << 19 << 19 << false;
        QTest::newRow("8, at the first test") << 8 << 1 << 1 << 0 << true;
        QTest::newRow("8, at the third test") << 8 << 3 << 3 << 2 << true;
        QTest::newRow("8, at the last test") << 8 << 19 << 19 << 18 << true;
        QTest::newRow("12, never") << 12 << 0 << 23 << 23 << false;
        QTest::newRow("-10, never") << -10 << 0 << 1 << 1 << false;
        QTest::newRow("-11: no test") << -11 << 0 << 0 << 0 << false;
        QTest::newRow("INT_MIN: no test") << INT_MIN << 1 << 0 << 0 << false;
        // A damaged stored value costs at most 60 + 10 seconds.
        QTest::newRow("60, never") << 60 << 0 << 71 << 71 << false;
        QTest::newRow("61 clamped") << 61 << 0 << 71 << 71 << false;
        QTest::newRow("INT_MAX clamped") << INT_MAX << 0 << 71 << 71 << false;
        QTest::newRow("INT_MAX-5 clamped") << INT_MAX - 5 << 0 << 71 << 71 << false;
    }
    void hdmiWait() {
        QFETCH(int, initTime);
        QFETCH(int, connectAt);
        g_tests = g_sleeps = 0;
        g_connectAt = connectAt;
        HdmiWaitResult r = waitForHdmiOutput(initTime, fakeConnected, fakeSleep);
        QTEST(r.tests, "tests");
        QTEST(r.sleeps, "sleeps");
        QTEST(g_tests, "tests");
        QTEST(g_sleeps, "sleeps");
        QTEST(r.connected, "connected");
    }

    // A signal during the sleep does not shorten it.
    void sleepSurvivesSignals() {
        struct sigaction sa = {};
        sa.sa_handler = onAlarm; // no SA_RESTART: nanosleep returns EINTR
        sigaction(SIGALRM, &sa, nullptr);
        struct itimerval every = {{0, 200000}, {0, 200000}};
        setitimer(ITIMER_REAL, &every, nullptr);
        QElapsedTimer t;
        t.start();
        sleepOneSecond();
        const qint64 ms = t.elapsed();
        struct itimerval off = {};
        setitimer(ITIMER_REAL, &off, nullptr);
        QVERIFY2(ms >= 995, qPrintable(QString::number(ms)));
    }

    void languageChoice_data() {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("tips");
        QTest::newRow("ZH") << QByteArray("ZH") << "cn.qm" << 1 << QString::fromUtf8("提示");
        QTest::newRow("zh") << QByteArray("zh") << "en.qm" << 0 << "Tips";
        QTest::newRow("empty") << QByteArray("") << "en.qm" << 0 << "Tips";
        QTest::newRow("EN") << QByteArray("EN") << "en.qm" << 0 << "Tips";
        QTest::newRow("ZH with space") << QByteArray("ZH ") << "en.qm" << 0 << "Tips";
        QTest::newRow("ZHX") << QByteArray("ZHX") << "en.qm" << 0 << "Tips";
    }
    void languageChoice() {
        QFETCH(QByteArray, code);
        QFETCH(QString, file);
        qputenv("DESKUI_SIM_LANGUAGE", code);
        UiprocMain::languageType = 7;
        setLanguage();
        QTEST(UiprocMain::languageType, "type");
        QCOMPARE(CGlobal_ULM_Desktop::qtTranslator.filePath(), ":/translations/" + file);
        QTEST(CGlobal_ULM_Desktop::qtTranslator.translate("main", "Tips"), "tips");
        qunsetenv("DESKUI_SIM_LANGUAGE");
    }

    void rootObjectReaction_data() {
        QTest::addColumn<bool>("withObject");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("null root of the main URL") << false << DESKUI_MAIN_URL << -1;
        QTest::newRow("null object of another URL") << false << "qrc:/Other.qml" << 5;
        QTest::newRow("real root of the main URL") << true << DESKUI_MAIN_URL << 5;
    }
    void rootObjectReaction() {
        QFETCH(bool, withObject);
        QFETCH(QString, url);
        QObject object;
        // The application's own loop, as in deskui; 5 means nobody ended it.
        QTimer::singleShot(0, [&] {
            onEngineObjectCreated(withObject ? &object : nullptr, QUrl(url), QUrl(DESKUI_MAIN_URL));
        });
        QTimer::singleShot(300, [] { QCoreApplication::exit(5); });
        QTEST(QCoreApplication::exec(), "exitCode");
    }

    void resourceBundle() {
        for (const char *path : {":/main.qml", ":/translations/cn.qm", ":/translations/en.qm"})
            QVERIFY2(QFile::exists(path), path);
        QResource main(":/main.qml");
        QVERIFY(main.isValid());
        QCOMPARE(main.compressionAlgorithm(), QResource::ZlibCompression);
        QVERIFY(main.uncompressedData().contains("ApplicationWindow"));
    }

    // Every "qrc:/..." that the QML and its scripts name is in the bundle; a
    // name that is only the start of one ("qrc:/pic/pic/indeterminate" +
    // n + ".png") must begin at least one entry.
    void qrcNamesExist() {
        QStringList entries;
        QDirIterator all(":/", QDir::Files, QDirIterator::Subdirectories);
        while (all.hasNext()) entries << all.next();
        QRegularExpression name("\"qrc:(/[^\"]*)\"(\\s*\\+)?");
        QStringList missing;
        int named = 0;
        QDirIterator files(UI_QML_SOURCE_DIR, {"*.qml", "*.js"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile f(files.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            auto it = name.globalMatch(QString::fromUtf8(f.readAll()));
            while (it.hasNext()) {
                auto m = it.next();
                const QString path = ":" + m.captured(1);
                ++named;
                const bool prefix = !m.captured(2).isEmpty();
                const bool found =
                    prefix
                        ? !entries
                               .filter(QRegularExpression("^" + QRegularExpression::escape(path)))
                               .isEmpty()
                        : QFile::exists(path);
                if (!found) missing << f.fileName().section('/', -1) + ": " + m.captured(0);
            }
        }
        QVERIFY(named > 50);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }

    // The pictures the screens name, at the sizes their layouts give.
    void pictureSet_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        const QSize full(1920, 1080);
        QTest::newRow("background") << "backgroundNew.png" << full;
        QTest::newRow("background of the main screen") << "backgroundNew2.png" << full;
        QTest::newRow("preview default") << "mainform/main_pst_default.png" << QSize(744, 420);
        for (const char *b : {"img_MenuBtn", "img_EditBtn", "img_MenuBtnSet"})
            QTest::newRow(b) << QString("%1.png").arg(b) << QSize(222, 130);
        for (const char *b : {"imgBack_big", "imgNext_big"})
            QTest::newRow(b) << QString("%1.png").arg(b) << QSize(120, 120);
        for (int i = 1; i <= 6; ++i)
            QTest::newRow(qPrintable(QString("busy %1").arg(i)))
                << QString("indeterminate%1.png").arg(i) << QSize();
        for (const char *e : {"cut", "fadeIn", "tenIn", "tenOut", "allIn", "allOut", "circleOut",
                              "RightToLeft", "LeftToRight", "BottomToTop", "TopToBottom",
                              "Opposite", "CenterVOut", "CenterHOut", "IIIright"})
            QTest::newRow(e) << QString("effect_%1.png").arg(e) << QSize();
        for (const char *t :
             {"pip_left_top", "pip_right_top", "pip_left_bottom", "pip_right_bottom", "pip_center",
              "pip_replace", "pip_double", "pip_scale", "pip_crop"}) {
            QTest::newRow(t) << QString("%1.png").arg(t) << QSize();
            QTest::newRow(qPrintable(QString(t) + "_dis"))
                << QString("%1_dis.png").arg(t) << QSize();
        }
        for (const char *p :
             {"audio_AFV_green", "audio_AFV_gray", "audio_output_green", "audio_output_red",
              "menu_view_add", "menu_view_current", "menu_general_current", "temp_green",
              "temp_yellow", "temp_orange", "temp_red", "stream_green", "stream_red",
              "record_icon_start", "record_icon_stop", "Material/play_loop", "Material/play_loop_1",
              "Material/play_no_loop"})
            QTest::newRow(p) << QString("%1.png").arg(p) << QSize();
        for (int i = 1; i <= 8; ++i)
            QTest::newRow(qPrintable(QString("connection %1").arg(i)))
                << QString("systemSet/conType%1.png").arg(i) << QSize();
    }
    void pictureSet() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage img(":/pic/pic/" + path);
        QVERIFY2(!img.isNull(), qPrintable(path));
        if (size.isValid()) QCOMPARE(img.size(), size);
    }

    // Lines reach the file even though the process dies by the re-raised
    // signal, numbered as "  [NN] symbol", then the count line.
    void crashBacktrace() {
        QTemporaryDir dir;
        const QString out = dir.filePath("out"), err = dir.filePath("err");
        int status = runChild("plain", out, err);
        QVERIFY2(status != -1, "crash handler hung");
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGSEGV);
        const QStringList lines = readText(out).split('\n');
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines.last(), QString()); // the count line ends with a newline
        const QString countLine = lines.at(lines.size() - 2);
        QRegularExpression countRe("^backtrace\\(\\) returned (\\d+) addresses$");
        auto m = countRe.match(countLine);
        QVERIFY2(m.hasMatch(), qPrintable(countLine));
        const int count = m.captured(1).toInt();
        QVERIFY(count >= 1 && count <= 16);
        QCOMPARE(lines.size() - 2, count);
        bool namesCrasher = false;
        for (int i = 0; i < count; ++i) {
            const QString prefix = QString::asprintf("  [%02d] ", i);
            QVERIFY2(lines[i].startsWith(prefix) && lines[i].size() > prefix.size(),
                     qPrintable(lines[i]));
            namesCrasher |= lines[i].contains("crashNow");
        }
        QVERIFY(namesCrasher);
    }

    void crashWithStdioLocked() {
        QTemporaryDir dir;
        const QString out = dir.filePath("out"), err = dir.filePath("err");
        int status = runChild("stdio-locked", out, err);
        QVERIFY2(status != -1, "crash handler hung on the stdio lock");
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
        QVERIFY(readText(out).contains(
            QRegularExpression("backtrace\\(\\) returned \\d+ addresses\n$")));
    }

    void crashWithoutStdout() {
        QTemporaryDir dir;
        const QString out = dir.filePath("out"), err = dir.filePath("err");
        int status = runChild("no-stdout", out, err);
        QVERIFY2(status != -1, "crash handler hung");
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 1);
        QCOMPARE(readText(err), QString("backtrace_symbols: Bad file descriptor\n"));
    }

    void fileLogFormat() {
        QMessageLogContext ctx("ui/launcher.cpp", 42, "main", "default");
        const QString line = formatLogLine(QtWarningMsg, ctx, "engine failed");
        QRegularExpression re("^Warning: File:\\(ui/launcher.cpp\\) Line:\\(42\\) engine failed "
                              "\\(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\S+\\)$");
        QVERIFY2(re.match(line).hasMatch(), qPrintable(line));
        QVERIFY(formatLogLine(QtDebugMsg, ctx, "x").startsWith("Debug: "));
        QVERIFY(formatLogLine(QtCriticalMsg, ctx, "x").startsWith("Critical: "));
        QVERIFY(formatLogLine(QtFatalMsg, ctx, "x").startsWith("Fatal: "));

        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        fileMessageHandler(QtDebugMsg, ctx, "first");
        fileMessageHandler(QtDebugMsg, ctx, "second");
        QDir::setCurrent(old);
        const QStringList lines = readText(dir.filePath("testLog_vexakvr.txt")).split("\r\n");
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].contains(" first ("));
        QVERIFY(lines[1].contains(" second ("));
        QCOMPARE(lines[2], QString());
    }
};

int main(int argc, char **argv) {
    if (argc == 3 && strcmp(argv[1], "--crash-child") == 0) {
        if (strcmp(argv[2], "plain") == 0) childPlain();
        if (strcmp(argv[2], "stdio-locked") == 0) childStdioLocked();
        if (strcmp(argv[2], "no-stdout") == 0) childNoStdout();
        return 97;
    }
    QCoreApplication app(argc, argv);
    TestLauncher test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_launcher.moc"
