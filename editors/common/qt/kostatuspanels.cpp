/*
 * Builds the four status panel texts: the local time, then the Num, Scroll and Caps lock keys. The
 * keys' state is read only on the xcb platform.
 */
#include "editors/common/qt/kostatuspanels.h"

#include <QGuiApplication>
#include <cstdio>
#include <optional>

#include "components/kolockkeys.h"
#include "support/koclock.h"

namespace Kovra {

std::array<QString, 4> KoStatusPanelTexts(KoLockKeyReader& lockKeys) {
    const std::tm t = KoLocalTime(KoNow());
    char when[32];
    // tm_mon counts from 0, hence the +1; the year is cut to its last two digits.
    std::snprintf(when, sizeof when, "%02d/%02d/%02d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1,
                  t.tm_year % 100, t.tm_hour, t.tm_min, t.tm_sec);
    // Only an X display tells the lock keys; elsewhere the panels show no state.
    const std::optional<KoLockKeys> keys =
        QGuiApplication::platformName() == QLatin1String("xcb") ? lockKeys.Read() : std::nullopt;
    // Without a key reading a panel shows just the key's name, because then no On/Off is known.
    const auto state = [&keys](const char* name, bool on) {
        QString text = QString::fromLatin1(name);
        if (keys) text += on ? QLatin1String(" On") : QLatin1String(" Off");
        return text;
    };
    // With no reading these flags are false, but state() ignores them then.
    return {QString::fromLatin1(when), state("Num:", keys && keys->num),
            state("Scroll:", keys && keys->scroll), state("Caps:", keys && keys->caps)};
}

}  // namespace Kovra
