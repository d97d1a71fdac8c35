// QRCodeMaker: image provider that answers with the QR code of its id.
//
// "image://QRCodeMaker/<text>" gives the QR code of <text>, black modules on
// white with the standard four-module quiet zone, scaled by whole modules to
// the requested size (300 pixels when none is asked).
#pragma once

#include <QQuickImageProvider>

class QRCodeMaker : public QQuickImageProvider {
  public:
    QRCodeMaker();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The same picture for a plain text, for callers outside QML.
    static QImage encode(const QString &text, int targetSize);
};
