// QR codes drawn with libqrencode.
#include "qrcodemaker.h"

#include "qmlbacksim.h"

#include <qrencode.h>

namespace {
// Turns a text into a black and white picture of its QR code. requestImage settles on one side
// length and hands its id to encode, which has libqrencode build the module grid and paints each
// dark module as a block of pixels inside a white margin. encode keeps no state between calls.
const int kQuietZone = 4;
const int kDefaultSize = 300;
} // namespace

QRCodeMaker::QRCodeMaker() : QQuickImageProvider(QQuickImageProvider::Image) {
    qmlbackLog(QStringLiteral("QRCodeMaker::QRCodeMaker()"));
}

QImage QRCodeMaker::encode(const QString &text, int targetSize) {
    const QByteArray utf8 = text.toUtf8();
    QRcode *code = utf8.isEmpty()
                       ? nullptr
                       : QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code) {
        // Nothing to encode (empty or too long): a blank white square.
        QImage blank(targetSize, targetSize, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    const int modules = code->width + 2 * kQuietZone;
    // Scaling by whole numbers can miss the target: a 21-module code is 29 wide with its margins,
    // so 300 / 29 = 10 gives 290 pixels, while a target of 20 still gives 29.
    const int scale = qMax(1, targetSize / modules);
    QImage img(modules * scale, modules * scale, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // libqrencode puts the colour in the lowest bit, 1 for dark; the other bits must be
            // masked off.
            if (!(code->data[y * code->width + x] & 1)) continue;
            for (int dy = 0; dy < scale; ++dy) {
                QRgb *line = reinterpret_cast<QRgb *>(img.scanLine((y + kQuietZone) * scale + dy));
                for (int dx = 0; dx < scale; ++dx) line[(x + kQuietZone) * scale + dx] = black;
            }
        }
    }
    QRcode_free(code);
    return img;
}

QImage QRCodeMaker::requestImage(const QString &id, QSize *size, const QSize &requestedSize) {
    int target = kDefaultSize;
    if (requestedSize.width() > 0 || requestedSize.height() > 0)
        target = qMax(requestedSize.width(), requestedSize.height());
    QImage img = encode(id, target);
    if (size) *size = img.size();
    return img;
}
