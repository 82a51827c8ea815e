#include "classifier/app/entrada_descartada.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace {

bool EsEntradaDelUsuario(QEvent::Type tipo) {
  switch (tipo) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture: return true;
    default: return false;
  }
}

class FiltroEntrada : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* evento) override { return EsEntradaDelUsuario(evento->type()); }
};

}  // namespace

void DescartarEntradaPendiente() {
  FiltroEntrada filtro;  // removed from the application when it is destroyed
  QCoreApplication::instance()->installEventFilter(&filtro);
  // Delivers Qt's queued events, fetches what the window system still holds (an X
  // server's queued clicks), and delivers that too.
  QGuiApplication::sync();
}
