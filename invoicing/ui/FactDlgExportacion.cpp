#include "FactDlgExportacion.h"

#include "DatosExportacion.h"
#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "EditorFacturador.h"
#include "GanchosFacturacion.h"
#include "qmkAppMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr int kLargoOtrosDatos = 1000;

// A memo that takes no more than its column holds.
class MemoLimitado : public QPlainTextEdit {
public:
    explicit MemoLimitado(QWidget* padre)
        : QPlainTextEdit(padre)
    {
        setTabChangesFocus(true);
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            const QString t = toPlainText();
            if (t.size() <= kLargoOtrosDatos)
                return;
            const QSignalBlocker b(this);
            setPlainText(t.left(kLargoOtrosDatos));
            moveCursor(QTextCursor::End);
        });
    }
};

class TFrmFactDlgExportacion : public DialogoBase {
public:
    TFrmFactDlgExportacion(const TRDatosExportacion& d, const QString& moneda)
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmFactDlgExportacion"));
        setWindowTitle(QStringLiteral("Datos Adicionales de Exportación"));
        auto* f = new QFormLayout;
        m_idioma = combo("cxDBLkpCboBxIdioma");
        for (const TRItemLista& i : ListaIdiomasExportacion())
            m_idioma->addItem(i.Nombre, int(i.Codigo));
        f->addRow(QStringLiteral("Idioma :"), m_idioma);
        m_destino = combo("cxDBLkpCboBxDestino");
        for (const TRItemLista& i : ListaPaisesExportacion())
            m_destino->addItem(i.Nombre, int(i.Codigo));
        f->addRow(QStringLiteral("País Destino del Comprobante :"), m_destino);
        m_concepto = combo("cxDBLkpCboBxConcepto");
        m_concepto->setToolTip(QStringLiteral("Concepto (Exportación Definitiva de Bienes / Servicios/ Otros)"));
        for (const TRItemLista& i : ListaConceptosExportacion())
            m_concepto->addItem(i.Nombre, int(i.Codigo));
        f->addRow(QStringLiteral("Concepto :"), m_concepto);
        auto* filaInco = new QHBoxLayout;
        m_incoterms = combo("cxDBLkpCboBxIncoTerms");
        for (const TRIncoterm& i : ListaIncoterms())
            m_incoterms->addItem(i.Codigo + QStringLiteral(" - ") + i.Descripcion, i.Codigo);
        m_detalle = new QLineEdit(this);
        m_detalle->setObjectName(QStringLiteral("DBEdtDetalleIncoTerms"));
        m_detalle->setMaxLength(20);
        filaInco->addWidget(m_incoterms, 1);
        filaInco->addWidget(m_detalle, 1);
        f->addRow(QStringLiteral("Términos internacionales de comercio / Detalle :"), filaInco);
        m_ape = new QCheckBox(QStringLiteral("Permiso de Embarque se generá antes que la Factura"), this);
        m_ape->setObjectName(QStringLiteral("DBChkBxApe"));
        m_ape->setToolTip(QStringLiteral("Indica si la obtención del Permiso de Embarque se genera antes que el comprobante."));
        f->addRow(QString(), m_ape);
        m_comerciales = new MemoLimitado(this);
        m_comerciales->setObjectName(QStringLiteral("DBMemoOtrosDatosComerciales"));
        f->addRow(QStringLiteral("Otros datos comerciales :"), m_comerciales);
        m_generales = new MemoLimitado(this);
        m_generales->setObjectName(QStringLiteral("DBMemoOtrosDatosGenerales"));
        f->addRow(QStringLiteral("Otros datos generales :"), m_generales);
        auto* filaMoneda = new QHBoxLayout;
        auto* lblMoneda = new QLabel(moneda, this);
        lblMoneda->setObjectName(QStringLiteral("lblMoneda"));
        m_cotizacion = new QDoubleSpinBox(this);
        m_cotizacion->setObjectName(QStringLiteral("DBEdtCotizacion"));
        m_cotizacion->setDecimals(2);
        m_cotizacion->setRange(0, 1e9);
        m_cotizacion->setButtonSymbols(QAbstractSpinBox::NoButtons);
        m_cotizacion->setAlignment(Qt::AlignRight);
        filaMoneda->addWidget(lblMoneda, 1);
        filaMoneda->addWidget(new QLabel(QStringLiteral("Tipo de Cambio :"), this));
        filaMoneda->addWidget(m_cotizacion);
        f->addRow(QStringLiteral("Moneda :"), filaMoneda);
        m_cuerpo->addLayout(f);
        m_cuerpo->addLayout(m_filaBotones);
        BotonesAlFinal(this);
        AplicarSkinEntidad(this);
        resize(640, 520);

        elegir(m_idioma, d.IdIdioma);
        elegir(m_destino, d.IdDestinoCmp);
        elegir(m_concepto, d.IdConcepto);
        m_incoterms->setCurrentIndex(m_incoterms->findData(d.IncoTerms));
        m_detalle->setText(d.DetalleIncoTerms);
        m_ape->setChecked(d.Ape);
        m_comerciales->setPlainText(d.OtrosDatosComerciales);
        m_generales->setPlainText(d.OtrosDatosGenerales);
        m_cotizacion->setValue(d.CotizacionDivisaComprobante);
        m_datos = d;
    }

    TRDatosExportacion datos() const
    {
        TRDatosExportacion d = m_datos;
        if (m_idioma->currentIndex() >= 0)
            d.IdIdioma = m_idioma->currentData().toInt();
        if (m_destino->currentIndex() >= 0)
            d.IdDestinoCmp = m_destino->currentData().toInt();
        if (m_concepto->currentIndex() >= 0)
            d.IdConcepto = m_concepto->currentData().toInt();
        if (m_incoterms->currentIndex() >= 0)
            d.IncoTerms = m_incoterms->currentData().toString();
        d.DetalleIncoTerms = m_detalle->text();
        d.Ape = m_ape->isChecked();
        d.OtrosDatosComerciales = m_comerciales->toPlainText();
        d.OtrosDatosGenerales = m_generales->toPlainText();
        d.CotizacionDivisaComprobante = m_cotizacion->value();
        return d;
    }

private:
    QComboBox* combo(const char* nombre)
    {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nombre));
        return c;
    }
    static void elegir(QComboBox* c, int codigo) { c->setCurrentIndex(c->findData(codigo)); }

    QComboBox* m_idioma;
    QComboBox* m_destino;
    QComboBox* m_concepto;
    QComboBox* m_incoterms;
    QLineEdit* m_detalle;
    QCheckBox* m_ape;
    QPlainTextEdit* m_comerciales;
    QPlainTextEdit* m_generales;
    QDoubleSpinBox* m_cotizacion;
    TRDatosExportacion m_datos;
};

} // namespace

bool AbrirFactDlgExportacion()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return false;
    GuardaEnterComoTab enterComoTab(true);
    const QString moneda = GanchosFacturacion::nombreDivisa ? GanchosFacturacion::nombreDivisa(ed->DivisaAlFact)
                                                            : QString(ed->DivisaAlFact);
    auto* d = new TFrmFactDlgExportacion(LeerDatosExportacion(), moneda);
    bool ok = false;
    EjecutarYLiberar(d, [&](int r) {
        if (r == mrOk)
            ok = GrabarDatosExportacion(d->datos());
    });
    return ok;
}
