/*
 * Builds the shared amount field and button, each owned by the widget passed as padre, so callers
 * never delete them; an event filter attached to the editable fields handles the selection.
 */
#include "EditImporte.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Selects the whole text on focus, also when the focus came from a click (the click would place
// the cursor right after).
class SeleccionAlEntrar final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // The zero timer waits until the current event has been handled, and passing e as its
        // context drops the call if the field is destroyed first.
        if (evento->type() == QEvent::FocusIn)
            if (auto* e = qobject_cast<QDoubleSpinBox*>(objeto))
                QTimer::singleShot(0, e, [e] { e->selectAll(); });
        return false;
    }
};

} // namespace

QDoubleSpinBox* NuevoEditImporte(QWidget* padre, const QString& nombre, bool soloLectura)
{
    auto* e = new QDoubleSpinBox(padre);
    e->setObjectName(nombre);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setDecimals(2);
    e->setRange(-999999999999.99, 999999999999.99);
    e->setGroupSeparatorShown(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setKeyboardTracking(true);
    e->setReadOnly(soloLectura);
    e->setMinimumWidth(120);
    // A read-only field takes no focus, so it needs no filter; otherwise the field owns its
    // filter.
    if (soloLectura)
        e->setFocusPolicy(Qt::NoFocus);
    else
        e->installEventFilter(new SeleccionAlEntrar(e));
    return e;
}

QPushButton* NuevoBoton(QWidget* padre, const QString& texto, const char* nombre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoDefault(false);
    return b;
}
