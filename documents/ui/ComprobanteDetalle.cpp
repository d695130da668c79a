#include "ComprobanteDetalle.h"

#include "ComprobanteDetallePendientes.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModComprobantesConsultas.h"
#include "TAppMsg.h"
#include "TiposComprobantes.h"
#include "qmkBrowser.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <cmath>

namespace {

constexpr int kPermisoCambiarPendiente = 19;

// Delivered quantities in green, pending ones on a highlighted background.
class TDelegadoColor : public QStyledItemDelegate {
public:
    TDelegadoColor(QObject* padre, const QColor& texto, const QColor& fondo)
        : QStyledItemDelegate(padre)
        , m_texto(texto)
        , m_fondo(fondo)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcion, indice);
        if (m_texto.isValid())
            opcion->palette.setColor(QPalette::Text, m_texto);
        if (m_fondo.isValid())
            opcion->backgroundBrush = m_fondo;
    }

private:
    QColor m_texto;
    QColor m_fondo;
};

struct TColumna {
    const char* campo;
    const char* titulo;
    int ancho;
};
const TColumna kColumnas[] = {
    { "CodigoArticulo", "Código", 110 },
    { "Cantidad", "Cantidad", 80 },
    { "DescripcionArticulo", "Descripción", 300 },
    { "PreciounitRenglon", "P.unitario", 95 },
    { "PrecioTotalRenglon", "P.Total", 100 },
    { "DivisaAbreviacion", "Divisa", 50 },
    { "Observaciones", "Observaciones", 160 },
    { "Entregado", "Entregado", 80 },
    { "Pendiente", "Pendiente", 80 },
};

class TfrmComprobanteDetalle : public TqmkBrowser {
public:
    TfrmComprobanteDetalle(QWidget* propietario, const TRComprobante& c, bool seleccion)
        : TqmkBrowser(propietario, QStringLiteral("Detalle"))
        , m_comp(c)
    {
        setObjectName(QStringLiteral("frmComprobanteDetalle"));
        grilla()->setObjectName(QStringLiteral("cxGridDetalle"));
        botonAceptar()->setObjectName(QStringLiteral("BtnAceptar"));
        botonCancelar()->setObjectName(QStringLiteral("BtnCancelar"));
        panelDetalle()->hide();
        m_consulta.idComprobante = c.IdComprobante;
        m_consulta.seleccion = seleccion;
        m_consulta.pendientes = DetalleConPendientes(c.TipoComprobante, seleccion);
        m_concepto = SCFacturasVenta.contiene(c.TipoComprobante) && EsComprobanteConcepto(c.IdComprobante);

        seleccionarTodos()->setText(QStringLiteral("Seleccionar todos [F10]"));
        setMultiSel(seleccion);

        m_panelPendiente = new QWidget(this);
        m_panelPendiente->setObjectName(QStringLiteral("PnlPendiente"));
        auto* fila = new QHBoxLayout(m_panelPendiente);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->addWidget(new QLabel(QStringLiteral("Establecer nueva cantidad Pendiente :"), m_panelPendiente));
        m_nuevoPendiente = new QDoubleSpinBox(m_panelPendiente);
        m_nuevoPendiente->setObjectName(QStringLiteral("EdtPendiente"));
        m_nuevoPendiente->setDecimals(2);
        m_nuevoPendiente->setGroupSeparatorShown(true);
        m_nuevoPendiente->setMinimumWidth(110);
        m_nuevoPendiente->setAlignment(Qt::AlignRight);
        fila->addWidget(m_nuevoPendiente);
        m_cambiar = new QPushButton(QStringLiteral("Cambiar Pendiente"), m_panelPendiente);
        m_cambiar->setObjectName(QStringLiteral("BtnCambiarPendiente"));
        m_cambiar->setAutoDefault(false);
        fila->addWidget(m_cambiar);
        filaBotones()->addWidget(m_panelPendiente);
        m_panelPendiente->hide();
        connect(m_nuevoPendiente, &QDoubleSpinBox::valueChanged, this, [this] { habilitarCambio(); });
        connect(m_cambiar, &QPushButton::clicked, this, [this] { cambiarPendiente(); });

        grilla()->setItemDelegateForColumn(10, new TDelegadoColor(this, QColor(0, 128, 0), QColor()));
        grilla()->setItemDelegateForColumn(11, new TDelegadoColor(this, QColor(), QColor(255, 255, 170)));
        grilla()->verticalHeader()->setDefaultSectionSize(grilla()->fontMetrics().height() + 8);
        resize(1000, 480);
    }

    bool construir()
    {
        buscar(0);
        if (filas() == 0)
            return false;
        setWindowTitle(QStringLiteral("Detalle de ") + GetNombreYNroComprobante(m_comp.IdComprobante)
            + QStringLiteral(" de ") + m_comp.CodigoEmpresa + QStringLiteral(" - ") + m_comp.NombreEmpresa);
        if (multiSel())
            seleccionarTodos()->click();
        return true;
    }

    void consultaSeleccion(bool soloPendientes, const TSOBTiposArticulos& tipos)
    {
        m_consulta.soloPendientes = soloPendientes;
        m_consulta.tiposArticulo = tipos;
    }

    QString idsElegidos() const
    {
        QStringList ids;
        const QVariantList elegidos = valoresElegidos(QStringLiteral("Id_Venta"));
        for (const QVariant& v : elegidos)
            ids << QString::number(v.toLongLong());
        return ids.join(u',');
    }

    void alMostrarse()
    {
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        grilla()->setFocus();
    }

protected:
    bool ejecutarBusqueda(int, QSqlQueryModel* consulta) override
    {
        return AbrirRenglonesComprobante(consulta, m_consulta);
    }

    void alBuscar(int, int) override
    {
        QSqlQueryModel* q = consulta();
        FormateaCamposReales(*q);
        const QString unidades = GetFormatoUnidades();
        for (const char* campo : { "Cantidad", "Entregado", "Pendiente" })
            if (!unidades.isEmpty())
                FijarMascaraColumna(*q, QLatin1String(campo), unidades);
        const QSqlRecord r = q->record();
        QHeaderView* cabecera = grilla()->horizontalHeader();
        for (int c = 0; c < r.count(); ++c)
            grilla()->setColumnHidden(c, true);
        int visual = 0;
        for (const TColumna& col : kColumnas) {
            const int c = r.indexOf(QLatin1String(col.campo));
            if (c < 0)
                continue;
            const QString campo = QLatin1String(col.campo);
            QString titulo = QString::fromUtf8(col.titulo);
            if (m_concepto && campo == QLatin1String("DescripcionArticulo"))
                titulo = QStringLiteral("Concepto");
            q->setHeaderData(c, Qt::Horizontal, titulo);
            cabecera->moveSection(cabecera->visualIndex(c), visual++);
            grilla()->setColumnHidden(c, !visible(campo));
            grilla()->setColumnWidth(c, col.ancho);
        }
    }

    void alCambiarFila(const QSqlRecord& fila) override
    {
        m_fila = fila;
        const double cantidad = fila.value(QStringLiteral("Cantidad")).toDouble();
        const double entregado = fila.value(QStringLiteral("Entregado")).toDouble();
        const bool mostrar = m_consulta.pendientes && !fila.isEmpty() && entregado != cantidad;
        m_panelPendiente->setVisible(mostrar);
        if (!mostrar)
            return;
        m_nuevoPendiente->blockSignals(true);
        m_nuevoPendiente->setRange(0, std::max(0.0, cantidad - entregado));
        m_nuevoPendiente->setValue(fila.value(QStringLiteral("Pendiente")).toDouble());
        m_nuevoPendiente->blockSignals(false);
        habilitarCambio();
    }

    bool teclaFuncion(int tecla, Qt::KeyboardModifiers) override
    {
        if (tecla == Qt::Key_F10 && seleccionarTodos()->isVisible()) {
            seleccionarTodos()->click();
            return true;
        }
        return false;
    }

private:
    bool visible(const QString& campo) const
    {
        if (m_concepto
            && (campo == QLatin1String("CodigoArticulo") || campo == QLatin1String("Cantidad")
                || campo == QLatin1String("PreciounitRenglon")))
            return false;
        if (campo == QLatin1String("Observaciones") || campo == QLatin1String("Entregado")
            || campo == QLatin1String("Pendiente"))
            return m_consulta.pendientes;
        return true;
    }

    double pendienteActual() const { return m_fila.value(QStringLiteral("Pendiente")).toDouble(); }

    void habilitarCambio()
    {
        m_cambiar->setEnabled(std::abs(m_nuevoPendiente->value() - pendienteActual()) >= 0.005);
    }

    void cambiarPendiente()
    {
        if (!m_cambiar->isEnabled() || !TienePermiso(kPermisoCambiarPendiente, true))
            return;
        const int idVenta = m_fila.value(QStringLiteral("Id_Venta")).toInt();
        CambiaPendienteRenglon(m_comp.IdComprobante, idVenta, m_nuevoPendiente->value());
        const int actual = filaActual();
        buscar(0);
        irAFila(actual);
        m_cambiar->setEnabled(false);
    }

    TRComprobante m_comp;
    TConsultaRenglones m_consulta;
    bool m_concepto = false;
    QSqlRecord m_fila;
    QWidget* m_panelPendiente;
    QDoubleSpinBox* m_nuevoPendiente;
    QPushButton* m_cambiar;
};

} // namespace

void AbrirComprobanteDetalle(const TRComprobante& C)
{
    auto* form = new TfrmComprobanteDetalle(PropietarioDialogo(), C, false);
    if (!form->construir()) {
        delete form;
        MsjInfo(QStringLiteral("El Comprobante no posee Detalle."));
        return;
    }
    QTimer::singleShot(0, form, [form] { form->alMostrarse(); });
    EjecutarYLiberar(form, [](int) { });
}

quint8 SeleccionaRenglonesComprobante(
    const TRComprobante& C, bool SoloPendientes, QString& Ids, const TSOBTiposArticulos& TiposArticulo)
{
    auto* form = new TfrmComprobanteDetalle(PropietarioDialogo(), C, true);
    form->consultaSeleccion(SoloPendientes, TiposArticulo);
    if (!form->construir()) {
        delete form;
        MsjInfo(QStringLiteral("El Comprobante no posee Detalle."));
        return 0;
    }
    QTimer::singleShot(0, form, [form] { form->alMostrarse(); });
    return quint8(EjecutarYLiberar(form, [&Ids, form](int resultado) {
        if (resultado == mrOk)
            Ids = form->idsElegidos();
    }));
}
