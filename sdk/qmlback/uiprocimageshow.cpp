// Test pictures for the live-feed image providers.
#include "uiprocimageshow.h"

#include "qmlbacksim.h"

#include <QPainter>

// Draws numbered test pictures in place of a live feed. UiprocImageShow creates one provider per
// picture, each with its own name and colour, and gives them all the address of its frame counter.
// simNewFrame advances that counter and then has the refresh signals emitted, so a picture
// requested afterwards carries a new number. The counter is read through a plain pointer, so its
// owner must outlive any request.
CodeImageProvider::CodeImageProvider(const QString &name, const QColor &colour,
                                     const QSize &defaultSize, const QAtomicInt *frame)
    : QQuickImageProvider(QQuickImageProvider::Image), m_name(name), m_colour(colour),
      m_defaultSize(defaultSize), m_frame(frame) {}

QImage CodeImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize) {
    // May run on an image-loader thread: it touches only its own members,
    // which are fixed after construction, and the atomic frame counter.
    Q_UNUSED(id);
    QSize want = m_defaultSize;
    // Each side falls back on its own: a request of 300 by 0 gives a width of 300 and the default
    // height.
    if (requestedSize.width() > 0) want.setWidth(requestedSize.width());
    if (requestedSize.height() > 0) want.setHeight(requestedSize.height());
    QImage img(want, QImage::Format_RGB32);
    img.fill(m_colour);
    QPainter p(&img);
    p.setPen(QPen(m_colour.lighter(160), 2));
    // The +1 keeps the step above zero for pictures narrower than 8 pixels, which would otherwise
    // loop forever. A width of 744 gives a step of 94 and lines at 0 to 658.
    for (int x = 0; x < want.width(); x += want.width() / 8 + 1) p.drawLine(x, 0, x, want.height());
    for (int y = 0; y < want.height(); y += want.height() / 8 + 1)
        p.drawLine(0, y, want.width(), y);
    QFont f = p.font();
    // A tenth of the height, so 1080 gives 108 and 420 gives 42. The floor of 10 keeps the size
    // positive for very low pictures.
    f.setPixelSize(qMax(10, want.height() / 10));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(img.rect(), Qt::AlignCenter,
               QStringLiteral("%1 #%2").arg(m_name).arg(m_frame->loadAcquire()));
    // Painting must end before the image is returned, while the painter no longer holds it.
    p.end();
    if (size) *size = want;
    return img;
}

UiprocImageShow::UiprocImageShow(QObject *parent) : QObject(parent) {
    const QSize full(1920, 1080), sub(744, 420);
    allMainCodeImg = new CodeImageProvider("MyAllMainCodeImg", QColor(40, 40, 90), full, &m_frame);
    mainCodeImg = new CodeImageProvider("MyMainCodeImg", QColor(30, 90, 40), sub, &m_frame);
    subCodeImg = new CodeImageProvider("MySubCodeImg", QColor(110, 30, 30), sub, &m_frame);
    sub1CodeImg = new CodeImageProvider("MySub1CodeImg", QColor(90, 70, 20), sub, &m_frame);
    sub2CodeImg = new CodeImageProvider("MySub2CodeImg", QColor(20, 80, 90), sub, &m_frame);
    sub3CodeImg = new CodeImageProvider("MySub3CodeImg", QColor(80, 20, 90), sub, &m_frame);
    sub4CodeImg = new CodeImageProvider("MySub4CodeImg", QColor(60, 60, 60), sub, &m_frame);
    sub5CodeImg = new CodeImageProvider("MySub5CodeImg", QColor(20, 50, 110), sub, &m_frame);
    sub6CodeImg = new CodeImageProvider("MySub6CodeImg", QColor(100, 50, 20), sub, &m_frame);
    QmlBackSim::track(this);
    qmlbackLog(
        QStringLiteral("UiprocImageShow::UiprocImageShow(%1)").arg(parent ? "parent" : "0x0"));
}

void UiprocImageShow::simNewFrame() {
    // Counted before the signals are scheduled, so a reload they cause sees the new number. The
    // release here pairs with the acquire in requestImage.
    m_frame.fetchAndAddRelease(1);
    qmlbackAnswerLater(this, [this] {
        emit callRefreshAllMainImg();
        emit callRefreshMainImg();
        emit callRefreshSubImg();
        emit callRefreshSub1Img();
        emit callRefreshSub2Img();
        emit callRefreshSub3Img();
        emit callRefreshSub4Img();
        emit callRefreshSub5Img();
    });
}
