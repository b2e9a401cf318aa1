// Small pieces the variable editor's pages share.
#pragma once

#include <QEvent>
#include <QObject>
#include <functional>
#include <utility>

#include "editors/variables/model/kovariable.h"

namespace KoVarEdt {

// The variable's parameters, read (or built with their defaults) first.
inline KoParams* LoadedParams(KoVariable* variable) {
    if (!variable) return nullptr;
    variable->LoadParams();
    KoParams* params = variable->GetParams();
    if (params && !params->HasParams()) params->CreateDefaults();
    return params;
}

// Calls `left` whenever the watched widget loses the focus (an in-place
// edit applies itself then).
class KoFocusOutFilter : public QObject {
public:
    KoFocusOutFilter(QObject* parent, std::function<void()> left) : QObject(parent), left_(std::move(left)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) left_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> left_;
};

}  // namespace KoVarEdt
