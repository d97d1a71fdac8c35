// UiprocImageShow: the live pictures of the interface ("CodeImage").
//
// Holds the nine image providers of the live feed: the whole multiview, the
// main picture and seven sub pictures. The stand-in draws a labelled test
// picture per provider, numbered by a frame counter that advances with each
// refresh signal, so a reload shows a new picture.
#pragma once

#include <QAtomicInt>
#include <QObject>
#include <QQuickImageProvider>

class CodeImageProvider : public QQuickImageProvider {
  public:
    CodeImageProvider(const QString &name, const QColor &colour, const QSize &defaultSize,
                      const QAtomicInt *frame);
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
    QString name() const { return m_name; }

  private:
    QString m_name;
    QColor m_colour;
    QSize m_defaultSize;
    const QAtomicInt *m_frame;
};

class UiprocImageShow : public QObject {
    Q_OBJECT
  public:
    explicit UiprocImageShow(QObject *parent = nullptr);

    // In the order they are handed to the engine. The engine takes
    // ownership of each provider once it is added.
    static const int kProviderCount = 9;
    CodeImageProvider *allMainCodeImg;
    CodeImageProvider *mainCodeImg;
    CodeImageProvider *subCodeImg;
    CodeImageProvider *sub1CodeImg;
    CodeImageProvider *sub2CodeImg;
    CodeImageProvider *sub3CodeImg;
    CodeImageProvider *sub4CodeImg;
    CodeImageProvider *sub5CodeImg;
    CodeImageProvider *sub6CodeImg;

    // Number of screens, written by the launcher.
    int screenCount = 0;

    // Advances the frame counter and raises the refresh signals, as a new
    // picture from the live feed would.
    Q_INVOKABLE void simNewFrame();
    Q_INVOKABLE int getScreenCount() const { return screenCount; }

  signals:
    void callRefreshAllMainImg();
    void callRefreshMainImg();
    void callRefreshSubImg();
    void callRefreshSub1Img();
    void callRefreshSub2Img();
    void callRefreshSub3Img();
    void callRefreshSub4Img();
    void callRefreshSub5Img();

  private:
    QAtomicInt m_frame{0};
};
