/*
 * Rewrites the recorded cost of one article over a range of dates. The dialog collects the
 * article, the two dates and the new cost, and accepting is possible only while an article is
 * found. On execution the dates are checked first, then the cost is parsed and shown back in the
 * question, and only a yes reaches the history update. The data module must exist before the
 * window is built, because the constructor asks it for the date.
 */
#include "ToolsCambiaCosto.h"

#include "DlgComun.h"
#include "DtMod.h"
#include "ReasignaHistoricos.h"
#include "ReasignaHistoricosCampos.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QDateEdit>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

class TFrmToolsCambiaCosto : public DialogoHistoricos {
public:
    TFrmToolsCambiaCosto()
        : DialogoHistoricos(QStringLiteral("FrmToolsCambiaCosto"),
            QStringLiteral("Reasigna el Costo de un Producto en los Historicos"))
    {
        auto* paginas = new QTabWidget;
        cuerpo()->addWidget(paginas);
        auto* pagina = new QWidget;
        auto* f = new QFormLayout(pagina);
        f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        m_articulo = new CampoRegistroHistorico(CampoRegistroHistorico::Clase::Articulo, QString(), estado());
        // Today comes from the data module; the clock of this computer is used only if that date
        // is invalid.
        const QDate hoy = DtMod->MyQGetDateTime().date();
        m_desde = new QDateEdit(hoy.isValid() ? hoy : QDate::currentDate());
        // Both ends start on the same day, so an untouched range covers just today.
        m_hasta = new QDateEdit(m_desde->date());
        for (QDateEdit* d : { m_desde, m_hasta }) {
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        }
        m_costo = new QLineEdit;
        m_costo->setMaxLength(10);
        m_costo->setFixedWidth(110);
        // The upper limit 9999999.99 is exactly ten characters long, which matches the maximum
        // length of the editor. Standard notation keeps out exponents such as 1e5.
        auto* v = new QDoubleValidator(0, 9999999.99, 2, m_costo);
        v->setNotation(QDoubleValidator::StandardNotation);
        m_costo->setValidator(v);
        m_costo->setAlignment(Qt::AlignRight);
        f->addRow(QStringLiteral("Código / Código de Barras"), m_articulo);
        f->addRow(QStringLiteral("Desde :"), m_desde);
        f->addRow(QStringLiteral("Hasta :"), m_hasta);
        f->addRow(QStringLiteral("Nuevo Costo :"), m_costo);
        paginas->addTab(pagina, QStringLiteral("Producto"));
        m_articulo->alCambiar = [this] { aceptar()->setEnabled(m_articulo->encontrado()); };
        ejecutar = [this] { return cambiar(); };
        resize(640, 240);
    }

private:
    bool cambiar()
    {
        // Equal dates pass and mean a single day. The check comes before the question, so the user
        // is not asked to confirm a range that cannot be used.
        if (m_desde->date() > m_hasta->date()) {
            MsjTexto(QStringLiteral("La Fecha Desde no puede ser Superior a la Fecha Hasta"));
            m_desde->setFocus();
            return false;
        }
        bool ok = false;
        const double costo = QLocale().toDouble(m_costo->text(), &ok);
        // The text is read by the default locale first. If that rejects it, commas become points
        // and it is read again, so "12,50" still gives 12.5. Text that neither reading accepts,
        // such as an empty box, gives 0.
        const double nuevo = ok ? costo : m_costo->text().replace(u',', u'.').toDouble();
        const TRArticulo& a = m_articulo->articulo();
        // The question shows the number as parsed and not the text as typed, so a misread
        // separator is visible before the history is changed.
        if (!ConfirmaSiNo(QStringLiteral("Seguro de Realizar el Cambio de Costo del Producto (") + a.Codigo
                + QStringLiteral(") a ") + FormatFloat(GetFormatoPrecio(), nuevo) + QStringLiteral("?."))) {
            // Declining returns true, as success does; false is kept for bad dates and a failed
            // update.
            MsjInfo(QStringLiteral("Operación Cancelada"));
            return true;
        }
        if (!CambiaCostoHistorico(a.IdArticulo, nuevo, m_desde->date(), m_hasta->date()))
            return false;
        MsjInfo(QStringLiteral("Se ha realizado el Cambio del Costo del Producto en los Historicos"));
        return true;
    }

    CampoRegistroHistorico* m_articulo;
    QDateEdit* m_desde;
    QDateEdit* m_hasta;
    QLineEdit* m_costo;
};

} // namespace

QWidget* CrearFrmToolsCambiaCosto()
{
    return new TFrmToolsCambiaCosto;
}

int AbrirToolsCambiaCosto()
{
    // This test also protects the constructor, which uses DtMod without checking it.
    if (!DtMod)
        return mrCancel;
    GuardaEnterComoTab enter(true);
    return EjecutarYLiberar(new TFrmToolsCambiaCosto, [](int) {});
}
