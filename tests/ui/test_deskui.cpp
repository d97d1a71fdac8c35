// deskui as a program: started on an X server with the stand-in libraries
// logging to its standard error, so the start-up order, the HDMI wait, the
// window and the root-object failure are seen from outside, as on a device.
#include <QElapsedTimer>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// One run of deskui (or its test variant) with stand-in settings.
class Run {
  public:
    explicit Run(const QString &bin, const QMap<QString, QString> &settings = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESKUI_SIM_CALL_LOG", "stderr");
        for (auto it = settings.begin(); it != settings.end(); ++it)
            env.insert(it.key(), it.value());
        m_proc.setProcessEnvironment(env);
        m_proc.start(bin, QStringList());
    }
    ~Run() { stop(); }

    // Waits until a line of standard error contains `text`.
    bool waitFor(const QString &text, int ms = 30000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            for (const QString &l : lines())
                if (l.contains(text)) return true;
            if (m_proc.state() == QProcess::NotRunning) return false;
            m_proc.waitForReadyRead(100);
        }
        return false;
    }
    bool waitExit(int ms = 30000) { return m_proc.waitForFinished(ms); }
    QStringList lines() {
        m_err += m_proc.readAllStandardError();
        return QString::fromUtf8(m_err).split('\n', Qt::SkipEmptyParts);
    }
    QByteArray stdoutText() { return m_out += m_proc.readAllStandardOutput(); }
    // The stand-ins' calls: "sim: <ms> <call>" -> (ms, call).
    QList<QPair<qint64, QString>> calls() {
        QList<QPair<qint64, QString>> out;
        QRegularExpression re("^sim: (\\d+) (.*)$");
        for (const QString &l : lines()) {
            auto m = re.match(l);
            if (m.hasMatch()) out.append({m.captured(1).toLongLong(), m.captured(2)});
        }
        return out;
    }
    QProcess &process() { return m_proc; }
    void stop() {
        if (m_proc.state() == QProcess::NotRunning) return;
        m_proc.terminate();
        if (!m_proc.waitForFinished(5000)) {
            m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }

  private:
    QProcess m_proc;
    QByteArray m_err, m_out;
};

QString runTool(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct WindowInfo {
    QString id;
    QRect rect;
};

// The top-level window titled `title`, once the X server shows it.
WindowInfo findWindow(int ms, const QString &title = "deskui") {
    QElapsedTimer t;
    t.start();
    QRegularExpression re("(0x[0-9a-f]+) \"" + QRegularExpression::escape(title) +
                          "\": .*\\s(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)\\s");
    while (t.elapsed() < ms) {
        const QString tree = runTool("xwininfo", {"-root", "-tree"});
        for (const QString &line : tree.split('\n')) {
            auto m = re.match(line + " ");
            if (!m.hasMatch()) continue;
            const QString info = runTool("xwininfo", {"-id", m.captured(1)});
            if (!info.contains("IsViewable")) continue;
            return {m.captured(1), QRect(m.captured(4).toInt(), m.captured(5).toInt(),
                                         m.captured(2).toInt(), m.captured(3).toInt())};
        }
        QTest::qWait(200);
    }
    return {};
}

QSize rootSize() {
    auto m = QRegularExpression("Width: (\\d+)[\\s\\S]*Height: (\\d+)")
                 .match(runTool("xwininfo", {"-root"}));
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

// Share of the pixels in `area` that have exactly `rgb`.
double shareOf(const QImage &img, const QRect &area, QRgb rgb) {
    qint64 hits = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            ++all;
            hits += (img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
        }
    }
    return all ? double(hits) / double(all) : 0.0;
}

// One request on the stand-ins' command channel, its answer line.
QString command(QLocalSocket &socket, const QString &line) {
    socket.write(line.toUtf8() + '\n');
    socket.flush();
    QElapsedTimer t;
    t.start();
    while (!socket.canReadLine() && t.elapsed() < 10000) socket.waitForReadyRead(100);
    return QString::fromUtf8(socket.readLine()).trimmed();
}

// Connects to deskui's command channel once it listens (10 s at most).
bool connectChannel(QLocalSocket &socket, const QString &path) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        socket.connectToServer(path);
        if (socket.waitForConnected(500)) return true;
        QTest::qWait(100);
    }
    return false;
}

// Distinct colours in an area, counted on a grid: a blank picture has one.
int colourCount(const QImage &img, const QRect &area) {
    QSet<QRgb> seen;
    for (int y = area.top(); y <= area.bottom(); y += 3)
        for (int x = area.left(); x <= area.right(); x += 3)
            seen.insert(img.pixel(x, y) & 0xFFFFFF);
    return seen.size();
}

const char *kLoadDone = "---engine_load_finish= ";
const char *kObjectCreated = "---obj/objUrl= ";

} // namespace

class TestDeskui : public QObject {
    Q_OBJECT

  private slots:
    // The launcher's log lines and the stand-ins' calls, on one stream, in the
    // start-up order; nothing on standard output.
    void startupOrder() {
        Run run(DESKUI_BIN, {{"DESKUI_SIM_SDK_INIT_TIME", "8"}});
        QVERIFY(run.waitFor(kObjectCreated));
        QStringList seen;
        const QStringList launcherLines = {"sdk_init_finish",
                                           " start qt -setLanguage",
                                           "----------------qtTranslator_init_finish-----------",
                                           " start qt -initRegisterType_ULM_Desktop",
                                           "----------------engine_init_finish-----------",
                                           kLoadDone};
        QRegularExpression sim("^sim: \\d+ (.*)$");
        // The root QML's own calls, made while it loads and from then on,
        // are the shell's (its QML cases check them); here only that they
        // come from the load onward.
        bool inLoad = false;
        QStringList qmlCalls;
        for (const QString &l : run.lines()) {
            auto m = sim.match(l);
            if (m.hasMatch() && inLoad)
                qmlCalls << m.captured(1);
            else if (m.hasMatch())
                seen << m.captured(1);
            if (m.hasMatch() && m.captured(1) == "QRCodeMaker::QRCodeMaker()") inLoad = true;
            if (m.hasMatch()) continue;
            if (launcherLines.contains(l))
                seen << l;
            else if (l.startsWith(kObjectCreated))
                seen << l.left(QString(kObjectCreated).size());
        }
        const QStringList expected = {
            "zentarc_live_sdk_init()",
            "zentarc_live_sdk_qt_display_set_mode_crop_pvw_image(2)",
            "zentarc_live_sdk_enable_save_pvw_to_jpeg_file(true)",
            "sdk_init_finish",
            "CUiSystemSet_ULM_Desktop::CUiSystemSet_ULM_Desktop(0x0)",
            "CUiSystemSet_ULM_Desktop::getSDKInitTime() -> 8",
            "zentarc_live_sdk_hdmiout_is_connect() -> true",
            "CUiSystemSet_ULM_Desktop::initNetwork(false)",
            "CUiSystemSet_ULM_Desktop::setNetSwitch(true, true)",
            " start qt -setLanguage",
            "UiprocMain::getLanguage() -> \"EN\"",
            "----------------qtTranslator_init_finish-----------",
            " start qt -initRegisterType_ULM_Desktop",
            "CGlobal_ULM_Desktop::initRegisterType_ULM_Desktop()",
            "UiprocImageShow::UiprocImageShow(0x0)",
            "----------------engine_init_finish-----------",
            "QRCodeMaker::QRCodeMaker()",
            kLoadDone,
            kObjectCreated,
        };
        QCOMPARE(seen, expected);
        QVERIFY2(
            !qmlCalls.filter(QRegularExpression("^CUiSystemSet_ULM_Desktop::isDeviceForNDI\\(\\)"))
                 .isEmpty(),
            qPrintable(qmlCalls.join('\n')));
        QVERIFY(run.lines().filter(kObjectCreated).first().contains("ApplicationWindow"));
        run.stop();
        QCOMPARE(run.stdoutText(), QByteArray());
    }

    // The output is tested at most n + 1 times (n = start-up time + 10), one
    // second apart, and start-up goes on whether it was found or not.
    void hdmiWait_data() {
        QTest::addColumn<QString>("initTime");
        QTest::addColumn<QString>("connectAfterMs");
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("connected at once") << "8"
                                           << "0" << QStringList{"true"};
        QTest::newRow("-11: not tested") << "-11"
                                         << "-1" << QStringList{};
        QTest::newRow("-10, never: one test") << "-10"
                                              << "-1" << QStringList{"false"};
        QTest::newRow("-9, never: gives up") << "-9"
                                             << "-1" << QStringList{"false", "false"};
        // How many tests fail first depends on how long Qt took to start;
        // checked against the stand-in's clock instead.
        QTest::newRow("-5, after 1.5 s") << "-5"
                                         << "1500" << QStringList();
    }
    void hdmiWait() {
        QFETCH(QString, initTime);
        QFETCH(QString, connectAfterMs);
        QFETCH(QStringList, answers);
        Run run(DESKUI_BIN, {{"DESKUI_SIM_SDK_INIT_TIME", initTime},
                             {"DESKUI_SIM_HDMI_CONNECT_AFTER_MS", connectAfterMs}});
        QVERIFY(run.waitFor(kObjectCreated));
        QStringList got;
        QList<qint64> when;
        qint64 init = -1, network = -1;
        for (const auto &c : run.calls()) {
            if (c.second == "zentarc_live_sdk_init()") init = c.first;
            if (c.second.startsWith("zentarc_live_sdk_hdmiout_is_connect() -> ")) {
                got << c.second.section(' ', 2);
                when << c.first;
            }
            if (c.second == "CUiSystemSet_ULM_Desktop::initNetwork(false)") network = c.first;
        }
        QVERIFY(network >= 0); // start-up went on
        const int after = connectAfterMs.toInt();
        if (answers.isEmpty() && after > 0) {
            // Failed tests until the output appeared, then one that found it.
            QVERIFY2(got.size() >= 2 && got.last() == "true" && got.count("true") == 1,
                     qPrintable(got.join(',')));
            QVERIFY(when.last() - init >= after);
            QVERIFY(when.at(when.size() - 2) - init < after);
            answers = got;
        }
        QCOMPARE(got, answers);
        // Each failed test is followed by a one-second sleep.
        for (int i = 1; i < when.size(); ++i)
            QVERIFY2(when[i] - when[i - 1] >= 995,
                     qPrintable(QString::number(when[i] - when[i - 1])));
        if (!got.isEmpty() && got.last() == "false")
            QVERIFY2(network - when.last() >= 995,
                     qPrintable(QString::number(network - when.last())));
    }

    // The window: frameless, on top, 1920 wide, 1080 high (1152 on a 1152-line
    // screen), painted in the interface's colour. The screenshot stays in the
    // build tree.
    void mainWindow() {
        const QSize screen = rootSize();
        QVERIFY(screen.isValid());
        const int expectedHeight = screen.height() == 1152 ? 1152 : 1080;
        Run run(DESKUI_BIN);
        QVERIFY(run.waitFor(kObjectCreated));
        const WindowInfo w = findWindow(20000);
        QVERIFY2(!w.id.isEmpty(), "no deskui window on the X server");
        QCOMPARE(w.rect.size(), QSize(1920, expectedHeight));

        const QString props = runTool("xprop", {"-id", w.id, "_NET_WM_STATE", "_MOTIF_WM_HINTS"});
        QVERIFY2(props.contains("_NET_WM_STATE_ABOVE"), qPrintable(props));
        auto hints = QRegularExpression("_MOTIF_WM_HINTS\\(_MOTIF_WM_HINTS\\) = (0x[0-9a-f]+), "
                                        "(0x[0-9a-f]+), (0x[0-9a-f]+)")
                         .match(props);
        QVERIFY2(hints.hasMatch(), qPrintable(props));
        QVERIFY(hints.captured(1).toUInt(nullptr, 16) & 0x2); // decorations given ...
        QCOMPARE(hints.captured(3).toUInt(nullptr, 16), 0u);  // ... as none

        const QString shot = QString(UI_TEST_OUT_DIR "/ui_screenshot_%1.png").arg(screen.height());
        QImage img;
        int colours = 0;
        double black = 1;
        QElapsedTimer t;
        t.start();
        // The first frame may follow the mapping by a moment. The shell
        // covers the window's own colour (checked in the QML cases) with the
        // interface: many colours, none of the bare X root's black.
        while (t.elapsed() < 15000) {
            QFile::remove(shot);
            runTool("import", {"-window", "root", shot});
            img = QImage(shot);
            if (!img.isNull()) {
                colours = colourCount(img, w.rect & img.rect());
                black = shareOf(img, w.rect & img.rect(), qRgb(0, 0, 0));
            }
            if (colours > 10 && black < 0.5) break;
            QTest::qWait(300);
        }
        qInfo("screenshot: %s", qPrintable(shot));
        QVERIFY2(!img.isNull(), "no screenshot");
        QCOMPARE(img.size(), screen);
        QVERIFY2(
            colours > 10 && black < 0.5,
            qPrintable(QString("%1 colours, black on %2 of the window").arg(colours).arg(black)));
        QVERIFY(run.process().state() == QProcess::Running);
    }

    // The ten providers and "CodeImage" reach the QML under their names: a
    // test root shows each picture, the QR code read back from the screen.
    void providersOnScreen() {
        Run run(DESKUI_URLTEST_BIN,
                {{"DESKUI_TEST_MAIN_URL", "file://" UI_TEST_DATA_DIR "/qml/providers.qml"}});
        QVERIFY(run.waitFor(kObjectCreated));
        const WindowInfo w = findWindow(20000, "providers screens=1");
        QVERIFY2(!w.id.isEmpty(), "no window titled with one screen");
        const QString shot = UI_TEST_OUT_DIR "/ui_providers.png";
        // Tile i at (i % 4 * 400, i / 4 * 240), in the provider's colour.
        const QList<QRgb> colours = {qRgb(40, 40, 90), qRgb(30, 90, 40),  qRgb(110, 30, 30),
                                     qRgb(90, 70, 20), qRgb(20, 80, 90),  qRgb(80, 20, 90),
                                     qRgb(60, 60, 60), qRgb(20, 50, 110), qRgb(100, 50, 20)};
        QImage img;
        QString missing;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            runTool("import", {"-window", "root", shot});
            img = QImage(shot);
            missing.clear();
            for (int i = 0; !img.isNull() && i < colours.size(); ++i) {
                const QPoint p = w.rect.topLeft() + QPoint(i % 4 * 400 + 25, i / 4 * 240 + 15);
                if ((img.pixel(p) & 0xFFFFFF) != (colours[i] & 0xFFFFFF))
                    missing += QString(" %1").arg(i);
            }
            if (!img.isNull() && missing.isEmpty()) break;
            QTest::qWait(300);
        }
        qInfo("screenshot: %s", qPrintable(shot));
        QVERIFY2(missing.isEmpty(), qPrintable("tiles without their picture:" + missing));
        QProcess zbar;
        zbar.start("zbarimg", {"--quiet", "--raw", "-Sbinary", shot});
        QVERIFY(zbar.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(),
                 QString("rtmp://192.0.2.1/live/show 42"));
    }

    // deskui reaches the main menu (a tap hides the multiview overlay, the
    // settings button opens the menu) and shows a message box (the
    // temperature warning), in English and in Chinese; the command channel
    // takes the screenshots, which stay in the build tree.
    void screenshots_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "EN";
        QTest::newRow("Chinese") << "ZH";
    }
    void screenshots() {
        QFETCH(QString, language);
        QTemporaryDir dir;
        const QString sock = dir.filePath("command.sock");
        Run run(DESKUI_BIN,
                {{"DESKUI_SIM_COMMAND_SOCKET", sock}, {"DESKUI_SIM_LANGUAGE", language}});
        QVERIFY(run.waitFor(kObjectCreated));
        QLocalSocket socket;
        QVERIFY2(connectChannel(socket, sock), "no command channel");
        QCOMPARE(command(socket, "click 480 270"), QString("ok"));
        // A tap on the overlay waits half a second for a second tap.
        QTest::qWait(800);
        QCOMPARE(command(socket, "click 1767 969"), QString("ok"));
        // A moment for the frame, then the window's picture, kept as
        // ui_<what>_<language>.png.
        const auto shoot = [&](const char *what, QString *path) {
            QTest::qWait(500);
            *path = QString(UI_TEST_OUT_DIR "/ui_%1_%2.png").arg(what, language);
            const bool ok = command(socket, "shot " + *path) == "ok 1920x1080";
            return ok ? QImage(*path) : QImage();
        };
        QVERIFY(run.waitFor("UiprocDealKeyBoard::setButtonColor(255, 255, 255, 255, true)"));
        QString menuShot, boxShot;
        const QImage menu = shoot("mainmenu", &menuShot);
        QVERIFY(!menu.isNull());
        QVERIFY(colourCount(menu, menu.rect()) > 20);
        // The first tile's lower edge is bare tile colour; its name above it.
        QVERIFY(shareOf(menu, QRect(1140, 222, 340, 8), qRgb(0x23, 0x29, 0x2B)) > 0.9);
        const QRect firstName(1140, 180, 340, 40);
        QVERIFY(colourCount(menu, firstName) > 3);

        for (int i = 0; i < 5; ++i)
            QVERIFY(command(socket, "signal CUiSystemSet_ULM_Desktop updateDevTemp [60]")
                        .startsWith("ok"));
        QVERIFY(run.waitFor("CUiSystemSet_ULM_Desktop::setFan(4)"));
        const QImage box = shoot("messagebox", &boxShot);
        QVERIFY(!box.isNull());
        // The box, centred, in its colour, with its texts; dimmed around it.
        const QRect boxArea(530, 310, 860, 460);
        QVERIFY(shareOf(box, boxArea, qRgb(0x23, 0x29, 0x2B)) > 0.5);
        QVERIFY(colourCount(box, QRect(570, 330, 780, 250)) > 10);
        QVERIFY(qGray(box.pixel(1300, 222)) < qGray(menu.pixel(1300, 222)));
        qInfo("screenshots: %s %s", qPrintable(menuShot), qPrintable(boxShot));

        // Chinese after English: the same screens with other texts.
        if (language == "ZH") {
            const QImage enMenu(UI_TEST_OUT_DIR "/ui_mainmenu_EN.png");
            const QImage enBox(UI_TEST_OUT_DIR "/ui_messagebox_EN.png");
            if (!enMenu.isNull() && !enBox.isNull()) {
                QVERIFY(enMenu.copy(firstName) != menu.copy(firstName));
                const QRect text(570, 330, 780, 250);
                QVERIFY(enBox.copy(text) != box.copy(text));
            }
        }
    }

    // The overlay and then the main screen with the stand-in's live
    // pictures: the multiview over the window, then the source tiles, the
    // preview and program views, and picture files in the picture tiles.
    // The screenshots (ui_overlay.png, ui_mainscreen.png) stay in the build
    // tree.
    void mainScreenShots() {
        QTemporaryDir dir;
        const QString sock = dir.filePath("command.sock");
        // A picture file for each picture tile, with a space in its name.
        QStringList files;
        for (const char *name : {"still one.png", "background.png", "logo.png"}) {
            QImage img(320, 180, QImage::Format_RGB32);
            img.fill(QColor(200, 160, 40));
            files << dir.filePath(name);
            QVERIFY(img.save(files.last()));
        }
        Run run(DESKUI_BIN, {{"DESKUI_SIM_COMMAND_SOCKET", sock}});
        QVERIFY(run.waitFor(kObjectCreated));
        QLocalSocket socket;
        QVERIFY2(connectChannel(socket, sock), "no command channel");
        const auto shoot = [&](const char *what) {
            QTest::qWait(500);
            const QString path = QString(UI_TEST_OUT_DIR "/ui_%1.png").arg(what);
            qInfo("screenshot: %s", qPrintable(path));
            return command(socket, "shot " + path) == "ok 1920x1080" ? QImage(path) : QImage();
        };
        QVERIFY(command(socket, "frame").startsWith("ok"));
        const QImage overlay = shoot("overlay");
        QVERIFY(!overlay.isNull());
        // The multiview picture (its colour between the grid lines) fills it.
        QVERIFY(shareOf(overlay, QRect(0, 0, 1920, 1080), qRgb(40, 40, 90)) > 0.6);

        QCOMPARE(command(socket, "click 480 270"), QString("ok"));
        QTest::qWait(800);
        const QString source =
            QString("{\"mediaIndex\": 9, \"cpation\": \"%1\", \"background\": \"%2\", "
                    "\"logo\": \"%3\"}")
                .arg(files[0], files[1], files[2]);
        QCOMPARE(command(socket, "model signalSource " + source), QString("ok"));
        QVERIFY(
            command(socket, "signal UiprocScene sigLayerInfo [2, {\"selIndex\": 0, \"onOff\": 0}]")
                .startsWith("ok"));
        QVERIFY(command(socket, "frame").startsWith("ok"));
        const QImage main = shoot("mainscreen");
        QVERIFY(!main.isNull());
        QVERIFY(shareOf(main, QRect(330, 40, 700, 380), qRgb(30, 90, 40)) > 0.5);   // preview
        QVERIFY(shareOf(main, QRect(330, 500, 700, 380), qRgb(110, 30, 30)) > 0.5); // program
        // Source tiles 1-5 show their inputs, 6-8 the files; the grid sits
        // in the menu column from (1130, 30), tiles 364 x 204, 22 and 15 apart.
        const QRgb inputs[] = {qRgb(90, 70, 20), qRgb(20, 80, 90), qRgb(80, 20, 90),
                               qRgb(60, 60, 60), qRgb(20, 50, 110)};
        for (int i = 0; i < 8; ++i) {
            const QRect tile(1130 + (i % 2) * 386 + 20, 30 + (i / 2) * 219 + 64, 320, 80);
            const QRgb want = i < 5 ? inputs[i] : qRgb(200, 160, 40);
            QVERIFY2(shareOf(main, tile, want) > 0.4, qPrintable(QString("tile %1").arg(i + 1)));
        }
    }

    // Every page of deskui, visited through the command channel: the main
    // screen, each page file in the menu loader or the full-screen loader
    // (the media pages as the shell opens them), the factory test's four
    // pages. One screenshot a page (ui_page_<name>.png), none blank and each
    // unlike the main screen where the page shows, and a contact sheet of
    // them all (ui_pages.png), all in the build tree.
    void pagesClickThrough() {
        QTemporaryDir dir;
        const QString sock = dir.filePath("command.sock");
        Run run(DESKUI_BIN, {{"DESKUI_SIM_COMMAND_SOCKET", sock}, {"DESKUI_SIM_NDI", "1"}});
        QVERIFY(run.waitFor(kObjectCreated));
        QLocalSocket socket;
        QVERIFY2(connectChannel(socket, sock), "no command channel");
        QVERIFY(command(socket, "frame").startsWith("ok"));
        QCOMPARE(command(socket, "click 480 270"), QString("ok"));
        QTest::qWait(800);
        // Something to show: files on the disk, a stored picture.
        QCOMPARE(command(socket, "model udiskExist true"), QString("ok"));
        for (const char *files :
             {"udiskBackgroundFiles [\"sky.jpg\", \"sea.bmp\"]", "udiskSongFiles [\"intro.mp3\"]",
              "udiskVideoFiles [\"clip.mp4\"]"})
            QCOMPARE(command(socket, QString("model ") + files), QString("ok"));
        QStringList shots;
        // `area` must not be blank; `changed` must differ from `before`.
        const auto shoot = [&](const QString &name, const QRect &area, const QRect &changed,
                               const QImage &before) {
            QTest::qWait(600);
            const QString path = QString(UI_TEST_OUT_DIR "/ui_page_%1.png").arg(name);
            if (command(socket, "shot " + path) != "ok 1920x1080") return QString("no screenshot");
            const QImage img(path);
            shots << path;
            if (colourCount(img, area) <= 3) return QString("blank");
            if (!before.isNull() && img.copy(changed) == before.copy(changed))
                return QString("the page did not change");
            return QString();
        };
        const QRect menuArea(1130, 30, 748, 860), fullArea(0, 0, 1920, 1080),
            layerBarArea(20, 20, 280, 660);
        QCOMPARE(command(socket, "call f_loadMenu [\"qrc:/MainForm.qml\"]"), QString("ok"));
        QCOMPARE(shoot("MainForm", fullArea, fullArea, QImage()), QString());
        const QImage mainShot(shots.last());

        // Media pages open through the shell as the tiles and keys do.
        const QMap<QString, int> media = {{"MenuForm_Material", 6},
                                          {"MenuForm_AudioPlayer", 8},
                                          {"MenuForm_VideoPlayer", 9},
                                          {"MenuForm_VideoReplay", 11}};
        const QStringList notPages = {"main",
                                      "Vexauiproc",
                                      "MainForm",
                                      "MainFormLayerBar",
                                      "MainFormPvw",
                                      "MainFormStatusBar",
                                      "MenuForm_MessageBox",
                                      "MenuForm_Update_Online",
                                      "TestForm",
                                      "TestBaseForm"};
        const QStringList full = {"MenuForm_PTZ", "KeyColorForm_Setting", "MenuForm_Audio",
                                  "MenuForm_Analog_Audio"};
        const QStringList files =
            QDir(UI_QML_SOURCE_DIR).entryList({"*.qml"}, QDir::Files, QDir::Name);
        QStringList problems;
        int visited = 0;
        for (const QString &file : files) {
            const QString name = file.chopped(4);
            if (notPages.contains(name) || name.startsWith("TestForm_")) continue;
            const QString url = "qrc:/" + file;
            QString answer;
            if (media.contains(name))
                answer = command(
                    socket, QString("call publicForm.f_loadMaterialForm [%1]").arg(media[name]));
            else
                answer = command(socket, "call f_loadMenu [\"" + url + "\"]");
            if (!answer.startsWith("ok")) {
                problems << name + ": " + answer;
                continue;
            }
            // The pages the shell puts in its full-screen loader.
            const bool isFull = media.contains(name) || full.contains(name);
            // A full-screen page covers the layer bar too.
            const QString why = isFull ? shoot(name, fullArea, layerBarArea, mainShot)
                                       : shoot(name, menuArea, menuArea, mainShot);
            if (!why.isEmpty()) problems << name + ": " + why;
            ++visited;
            if (media.contains(name)) command(socket, "call f_loadMenu [\"qrc:/MainForm.qml\"]");
        }
        QCOMPARE(command(socket, "call f_loadMenu [\"qrc:/MainForm.qml\"]"), QString("ok"));
        // The factory test, page by page.
        QCOMPARE(command(socket, "key FACTORY_TEST long"), QString("ok 1"));
        for (const char *name :
             {"TestForm_Key", "TestForm_Audio", "TestForm_Interface", "TestForm_TouchTest"}) {
            const QString why = shoot(name, fullArea, layerBarArea, mainShot);
            if (!why.isEmpty()) problems << QString(name) + ": " + why;
            QVERIFY(command(socket, "call testForm.f_next").startsWith("ok"));
            ++visited;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QVERIFY(visited >= 40);
        const QString sheet = UI_TEST_OUT_DIR "/ui_pages.png";
        QFile::remove(sheet);
        QStringList args = shots;
        args << "-geometry"
             << "384x216+6+6"
             << "-tile"
             << "6x"
             << "-background"
             << "#202020" << sheet;
        runTool("montage", args);
        QVERIFY2(QFile::exists(sheet), "no contact sheet");
        qInfo("contact sheet of %d pages: %s", int(shots.size()), qPrintable(sheet));
    }

    // The switching menus and the audio page, reached from the main menu's
    // F keys: both pages of the effect grid, the layout page once the
    // background is selected on the layer bar, and the audio page twice,
    // its meters moved between the two. The screenshots (ui_effects_1.png,
    // ui_effects_2.png, ui_layout_background.png, ui_audio.png) stay in the
    // build tree.
    void switchingShots() {
        QTemporaryDir dir;
        const QString sock = dir.filePath("command.sock");
        Run run(DESKUI_BIN, {{"DESKUI_SIM_COMMAND_SOCKET", sock}});
        QVERIFY(run.waitFor(kObjectCreated));
        QLocalSocket socket;
        QVERIFY2(connectChannel(socket, sock), "no command channel");
        const auto shoot = [&](const QString &what, bool keep = true) {
            QTest::qWait(500);
            const QString path = QString(UI_TEST_OUT_DIR "/ui_%1.png").arg(what);
            if (keep) qInfo("screenshot: %s", qPrintable(path));
            const QImage img =
                command(socket, "shot " + path) == "ok 1920x1080" ? QImage(path) : QImage();
            if (!keep) QFile::remove(path);
            return img;
        };
        const auto openMenu = [&] {
            QCOMPARE(command(socket, "click 1767 969"), QString("ok"));
            QTest::qWait(300);
        };
        QCOMPARE(command(socket, "click 480 270"), QString("ok"));
        QTest::qWait(800);
        openMenu();
        QVERIFY(run.waitFor("UiprocDealKeyBoard::setButtonColor(255, 255, 255, 255, true)"));
        // The tile grid of the menu pages, from (1130, 30).
        const QRect grid(1130, 30, 750, 860);

        QVERIFY(command(socket, "key F1 click").startsWith("ok"));
        QVERIFY(run.waitFor("CUiTransSet_ULM_Desktop::getEffectMode()"));
        const QImage first = shoot("effects_1");
        QVERIFY(!first.isNull());
        QVERIFY(colourCount(first, grid) > 20);
        QVERIFY(command(socket, "key DOWN click").startsWith("ok"));
        const QImage second = shoot("effects_2");
        QVERIFY(!second.isNull());
        QVERIFY(colourCount(second, grid) > 20);
        QVERIFY2(first.copy(grid) != second.copy(grid), "the second page shows other tiles");

        openMenu();
        QVERIFY(command(socket, "key F2 click").startsWith("ok"));
        const QImage window = shoot("layout_window", false);
        QVERIFY(!window.isNull());
        // A background picture switched on elsewhere, then selected; once
        // start-up has read the picture layers (its sixth tick), so that
        // read does not empty the record again.
        QVERIFY(run.waitFor("CUiSystemSet_ULM_Desktop::startSystemWorkTime()"));
        QTest::qWait(300);
        QVERIFY(command(socket, "signal UiprocScene sigLayerInfo [5, {\"selIndex\": 1, "
                                "\"onOff\": 1}]")
                    .startsWith("ok"));
        QTest::qWait(300);
        QCOMPARE(command(socket, "click 157 834"), QString("ok"));
        const QImage background = shoot("layout_background");
        QVERIFY(!background.isNull());
        // The layer bar marks it; the tiles turn to their disabled pictures.
        QVERIFY(shareOf(background, QRect(60, 800, 150, 60), qRgb(0, 0, 255)) > 0.5);
        QVERIFY2(window.copy(grid) != background.copy(grid), "the tiles change with the layer");

        openMenu();
        QVERIFY(command(socket, "key F6 click").startsWith("ok"));
        QVERIFY(run.waitFor("CUiAudioSet_ULM_Desktop::getVolumeActive()"));
        const QImage audio = shoot("audio");
        QVERIFY(!audio.isNull());
        QVERIFY(colourCount(audio, audio.rect()) > 20);
        // The HDMI strips' meters, green at these levels; their faders stay.
        const QRect meters(590, 250, 470, 345);
        QVERIFY(shareOf(audio, meters, qRgb(0x00, 0xB5, 0x78)) > 0.02);
        // A loaded machine can hold the page's meter poll past one shot's
        // wait: look a few times before calling them still.
        bool moved = false;
        for (int i = 0; i < 8 && !moved; i++) {
            const QImage later = shoot("audio_later", false);
            QVERIFY(!later.isNull());
            moved = audio.copy(meters) != later.copy(meters);
        }
        QVERIFY2(moved, "the meters move");
    }

    // ---- views, cameras, outputs ----
    // The camera page (main menu item 3, full screen, with the live picture
    // of input 1) and the output menu (item 7, its seven tiles on a device
    // without NDI), reached by taps; the screenshots (ui_camera.png,
    // ui_outputmenu.png) stay in the build tree.
    void cameraAndOutputShots_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("tile");
        QTest::newRow("camera page") << "camera" << 2;
        QTest::newRow("output menu") << "outputmenu" << 6;
    }
    void cameraAndOutputShots() {
        QFETCH(QString, what);
        QFETCH(int, tile);
        QTemporaryDir dir;
        const QString sock = dir.filePath("command.sock");
        Run run(DESKUI_BIN, {{"DESKUI_SIM_COMMAND_SOCKET", sock}});
        QVERIFY(run.waitFor(kObjectCreated));
        QLocalSocket socket;
        QVERIFY2(connectChannel(socket, sock), "no command channel");
        QCOMPARE(command(socket, "click 480 270"), QString("ok"));
        QTest::qWait(800);
        QCOMPARE(command(socket, "click 1767 969"), QString("ok"));
        QVERIFY(run.waitFor("UiprocDealKeyBoard::setButtonColor(255, 255, 255, 255, true)"));
        QTest::qWait(300);
        // Main-menu tiles: from (1130, 30), 364 x 204, 22 and 15 apart.
        const int x = 1130 + (tile % 2) * 386 + 180, y = 30 + (tile / 2) * 219 + 100;
        QCOMPARE(command(socket, QString("click %1 %2").arg(x).arg(y)), QString("ok"));
        QVERIFY(command(socket, "frame").startsWith("ok"));
        QTest::qWait(800);
        const QString path = QString(UI_TEST_OUT_DIR "/ui_%1.png").arg(what);
        qInfo("screenshot: %s", qPrintable(path));
        QCOMPARE(command(socket, "shot " + path), QString("ok 1920x1080"));
        const QImage img(path);
        QVERIFY(!img.isNull());
        QVERIFY(colourCount(img, img.rect()) > 20);
        if (what == "camera") {
            QVERIFY(run.waitFor("CUiprocCommunication::setCameraIndex(0)"));
            // The live picture of input 1 at the left, the controls at the
            // right.
            QVERIFY(shareOf(img, QRect(60, 160, 980, 530), qRgb(90, 70, 20)) > 0.4);
            QVERIFY(colourCount(img, QRect(1110, 140, 780, 600)) > 10);
        } else {
            // Seven tiles in the menu column, the eighth place bare.
            for (int i = 0; i < 7; ++i) {
                const QRect name(1130 + (i % 2) * 386 + 20, 30 + (i / 2) * 219 + 150, 320, 40);
                QVERIFY2(colourCount(img, name) > 3, qPrintable(QString("tile %1").arg(i + 1)));
            }
            const QRgb tileColour = qRgb(0x23, 0x29, 0x2B);
            QVERIFY(shareOf(img, QRect(1130 + 20, 30 + 3 * 219 + 20, 320, 160), tileColour) > 0.3);
            QVERIFY(shareOf(img, QRect(1130 + 386 + 20, 30 + 3 * 219 + 20, 320, 160), tileColour) <
                    0.01);
        }
    }
    // ---- end views, cameras, outputs ----

    // A root file whose object cannot be made ends deskui with -1, once its
    // event loop runs; the product's own root keeps it running.
    void rootObjectFailure() {
        Run bad(DESKUI_URLTEST_BIN,
                {{"DESKUI_TEST_MAIN_URL", "file://" UI_TEST_DATA_DIR "/qml/broken_root.qml"}});
        QVERIFY(bad.waitExit());
        QCOMPARE(bad.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(bad.process().exitCode(), 255);
        const QStringList lines = bad.lines();
        const int loaded = lines.indexOf(kLoadDone);
        int created = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(kObjectCreated)) created = i;
        QVERIFY(loaded >= 0);
        QVERIFY2(created > loaded, "the reaction comes from the event loop, after the load");
        QVERIFY(lines[created].contains("QObject(0x0)"));

        Run good(DESKUI_URLTEST_BIN, {{"DESKUI_TEST_MAIN_URL", "qrc:/main.qml"}});
        QVERIFY(good.waitFor(kObjectCreated));
        QVERIFY(!good.process().waitForFinished(1000));
    }
};

QTEST_GUILESS_MAIN(TestDeskui)
#include "test_deskui.moc"
