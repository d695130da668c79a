#include "ArticulosCompras3Fechas.h"

#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "qmkAppMessage.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {

QDateEdit* nuevaFecha(QWidget* padre, const char* nombre, const QDate& fecha)
{
    auto* f = new QDateEdit(padre);
    f->setObjectName(QLatin1String(nombre));
    f->setCalendarPopup(true);
    f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    f->setDateRange(QDate(1900, 1, 1), QDate(2050, 12, 31));
    f->setDate(fecha.isValid() ? fecha : QDate::currentDate());
    return f;
}

class TFrmArticulosCompras3Fechas : public DialogoBase {
public:
    TFrmArticulosCompras3Fechas(const QDate& comprobante, const QDate& libroIVA, const QDate& vencimiento)
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmArticulosCompras3Fechas"));
        m_cuerpo->addLayout(m_filaBotones);
        setWindowTitle(QStringLiteral("Condiciones de Comprobante"));
        auto* campos = new QFormLayout;
        m_cuerpo->insertLayout(0, campos);
        m_comprobante = nuevaFecha(this, "DtPckFechaComprobante", comprobante);
        m_libroIVA = nuevaFecha(this, "DtPckFechaLibroIVA", libroIVA);
        m_vencimiento = nuevaFecha(this, "DtPckFechaVencimiento", vencimiento);
        campos->addRow(QStringLiteral("Fecha Comprobante"), m_comprobante);
        campos->addRow(QStringLiteral("Fecha Libro  I.V.A."), m_libroIVA);
        campos->addRow(QStringLiteral("Fecha  Vencimineto"), m_vencimiento);
        // Leaving the document date for another control of the dialog; closing it or opening the
        // calendar is no leaving.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
            if (antes == m_comprobante && ahora && ahora->window() == this) {
                m_libroIVA->setDate(m_comprobante->date());
                m_vencimiento->setDate(m_comprobante->date());
            }
        });
        m_comprobante->setFocus();
        BotonesAlFinal(this);
    }

    QDate comprobante() const { return m_comprobante->date(); }
    QDate libroIVA() const { return m_libroIVA->date(); }
    QDate vencimiento() const { return m_vencimiento->date(); }

private:
    QDateEdit* m_comprobante;
    QDateEdit* m_libroIVA;
    QDateEdit* m_vencimiento;
};

} // namespace

int AbrirArticulosCompras3Fechas(QDate& FechaComprobante, QDate& FechaLibroIVA, QDate& FechaVencimiento)
{
    GuardaEnterComoTab enterComoTab(true);
    auto* dlg = new TFrmArticulosCompras3Fechas(FechaComprobante, FechaLibroIVA, FechaVencimiento);
    CentrarEnVentanaPrincipal(dlg);
    return EjecutarYLiberar(dlg, [&](int r) {
        if (r != mrOk)
            return;
        FechaComprobante = dlg->comprobante();
        FechaLibroIVA = dlg->libroIVA();
        FechaVencimiento = dlg->vencimiento();
    });
}
