// Running times of the stand-in device.
#include "simtimecounter.h"

#include "devicemodel.h"

// Counts seconds while a timer runs, keeping the count only in the device model. Each tick reads
// it back, adds one, stores it and passes it on as text, so counting goes on from a value set from
// outside. start zeroes the count; stop leaves it standing.
SimTimeCounter::SimTimeCounter(QObject *owner, const QString &modelKey,
                               std::function<void(const QString &)> tick)
    : m_timer(owner), m_key(modelKey), m_tick(std::move(tick)) {
    m_timer.setInterval(1000);
    QObject::connect(&m_timer, &QTimer::timeout, owner, [this] {
        const int s = seconds() + 1;
        devmodel::set(m_key, s);
        m_tick(text(s));
    });
}

void SimTimeCounter::start() {
    devmodel::set(m_key, 0);
    m_timer.start();
}

void SimTimeCounter::stop() {
    m_timer.stop();
}

int SimTimeCounter::seconds() const {
    return devmodel::getInt(m_key);
}

QString SimTimeCounter::text(int seconds) {
    // 3725 gives "001:02:05": 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 3, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
