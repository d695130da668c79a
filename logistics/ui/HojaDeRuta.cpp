#include "HojaDeRuta.h"

#include "ComprobantesSucursalYNumero.h"
#include "ComprobantesTiposEstados.h"
#include "BotonLogistica.h"
#include "ConsultaSQL.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesNumeracion.h"
#include "HojaDeRutaDatos.h"
#include "RubrosArticulos.h"
#include "TiposComprobantes.h"
#include "qmkAppMessage.h"
#include "qmkGraphics.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kPropietario = QStringLiteral("FrmHojaDeRuta");

// The work list; the observation, the seller and the print tick are edited straight into CompTMP.
class TModeloHoja : public QSqlQueryModel {
public:
    std::function<void()> alEditar;

    static bool editable(const QString& campo)
    {
        return campo == QLatin1String("Observacion") || campo == QLatin1String("CodigoVendedor")
            || campo == QLatin1String("Imprimir");
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = QSqlQueryModel::flags(i);
        const QString campo = record().fieldName(i.column());
        if (campo == QLatin1String("Imprimir"))
            f |= Qt::ItemIsUserCheckable;
        else if (editable(campo))
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (record().fieldName(i.column()) == QLatin1String("Imprimir")) {
            if (rol == Qt::CheckStateRole)
                return QSqlQueryModel::data(i, Qt::DisplayRole).toBool() ? Qt::Checked : Qt::Unchecked;
            if (rol == Qt::DisplayRole)
                return {};
        }
        return QSqlQueryModel::data(i, rol);
    }
    bool setData(const QModelIndex& i, const QVariant& v, int rol) override
    {
        const QString campo = record().fieldName(i.column());
        if (!editable(campo))
            return false;
        QVariant valor = v;
        if (campo == QLatin1String("Imprimir")) {
            if (rol != Qt::CheckStateRole)
                return false;
            valor = v.toInt() == Qt::Checked;
        } else if (rol != Qt::EditRole) {
            return false;
        }
        const int id = record(i.row()).value(QStringLiteral("Id_Comprobante")).toInt();
        // The column name is one of the three above, never from the user.
        if (!EjecutaSQLConValores(Ganchos::Conexion(),
                QStringLiteral("UPDATE CompTMP SET %1 = ? WHERE Id_Comprobante = ?").arg(campo), { valor, id }, kPropietario,
                QStringLiteral("MyQComp")))
            return false;
        if (alEditar)
            alEditar();
        return true;
    }
    void abrir()
    {
        AbrirModeloConValores(this, SqlHojaDeRuta(false), {}, kPropietario, QStringLiteral("MyQComp"));
    }
};

class TFrmHojaDeRuta : public QDialog {
public:
    TFrmHojaDeRuta()
        : QDialog(PropietarioDialogo(), Qt::Window)
    {
        setObjectName(QStringLiteral("FrmHojaDeRuta"));
        setWindowTitle(QStringLiteral("Imprimir Hoja de Ruta"));
        auto* raiz = new QHBoxLayout(this);
        auto* izq = new QVBoxLayout;
        auto* param = new QGroupBox(QStringLiteral("Parámetros"), this);
        auto* lp = new QVBoxLayout(param);
        m_facturas = new QCheckBox(QStringLiteral("Facturas"), param);
        m_facturas->setObjectName(QStringLiteral("ChkFacturas"));
        m_facturas->setChecked(true);
        m_remitos = new QCheckBox(QStringLiteral("Remitos"), param);
        m_remitos->setObjectName(QStringLiteral("ChkRemitos"));
        m_remitos->setChecked(true);
        lp->addWidget(m_facturas);
        lp->addWidget(m_remitos);
        const QDate hoy = GetFechaHoraServidor().date();
        auto fecha = [&](const QString& t, const char* n) {
            auto* f = new QHBoxLayout;
            f->addWidget(new QLabel(t, param));
            auto* e = new QDateEdit(hoy, param);
            e->setObjectName(QLatin1String(n));
            e->setCalendarPopup(true);
            e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            f->addWidget(e, 1);
            lp->addLayout(f);
            return e;
        };
        m_desde = fecha(QStringLiteral("F.Desde"), "DtpDesde");
        m_hasta = fecha(QStringLiteral("F.Hasta"), "DtpHasta");
        auto boton = [this](QLayout* l, const QString& t, const char* n) { return AgregarBoton(this, l, t, n); };
        auto* previsualizar = boton(lp, QStringLiteral("Previsualizar el periodo"), "BtnPrevisualizar");
        izq->addWidget(param);
        auto* eliminar = boton(izq, QStringLiteral("Eliminar Previsualización"), "BtnEliminarPrevisualizacion");
        auto* agregar = boton(izq, QStringLiteral("Agregar Comprobante [INS]"), "BtnAgregarComprobante");
        izq->addStretch(1);
        raiz->addLayout(izq);

        auto* der = new QVBoxLayout;
        auto* grupo = new QGroupBox(QStringLiteral("Hoja de Ruta previsualiza"), this);
        auto* lg = new QVBoxLayout(grupo);
        m_modelo = new TModeloHoja;
        m_modelo->setParent(this);
        m_grilla = new QTableView(grupo);
        m_grilla->setObjectName(QStringLiteral("GrdHojaDeRuta"));
        m_grilla->setModel(m_modelo);
        m_grilla->verticalHeader()->hide();
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        lg->addWidget(m_grilla, 1);
        m_vacio = new QLabel(QStringLiteral("Sin Comprobantes"), grupo);
        m_vacio->setAlignment(Qt::AlignCenter);
        lg->addWidget(m_vacio);
        auto* datos = new QHBoxLayout;
        datos->addWidget(new QLabel(QStringLiteral("Observación :"), grupo));
        m_observacion = new QLineEdit(grupo);
        m_observacion->setObjectName(QStringLiteral("EdtObservacion"));
        datos->addWidget(m_observacion, 2);
        datos->addWidget(new QLabel(QStringLiteral("Vuelto :"), grupo));
        m_vuelto = new QDoubleSpinBox(grupo);
        m_vuelto->setObjectName(QStringLiteral("EdtVuelto"));
        m_vuelto->setDecimals(GetDecimalesImporte());
        m_vuelto->setRange(0, 9999999.99);
        m_vuelto->setGroupSeparatorShown(true);
        datos->addWidget(m_vuelto);
        m_imprimeTotal = new QCheckBox(QStringLiteral("Imprime Total"), grupo);
        m_imprimeTotal->setObjectName(QStringLiteral("ChkImprimeTotal"));
        m_imprimeTotal->setChecked(true);
        datos->addWidget(m_imprimeTotal);
        lg->addLayout(datos);
        der->addWidget(grupo, 1);
        auto* pie = new QHBoxLayout;
        pie->addStretch(1);
        m_imprimir = boton(pie, QStringLiteral("&Imprimir [F7]"), "BtnImprimir");
        auto* salir = boton(pie, QStringLiteral("Salir"), "BtnSalir");
        der->addLayout(pie);
        raiz->addLayout(der, 1);

        CrearCompTMP();
        m_modelo->alEditar = [this] { QTimer::singleShot(0, this, [this] { refrescar(); }); };
        refrescar();

        connect(previsualizar, &QPushButton::clicked, this, &TFrmHojaDeRuta::previsualizarPeriodo);
        connect(eliminar, &QPushButton::clicked, this, [this] {
            if (ConfirmaSiNo(QStringLiteral("Seguro de eliminar la presualización?"))) {
                VaciarCompTMP();
                refrescar();
            }
        });
        connect(agregar, &QPushButton::clicked, this, &TFrmHojaDeRuta::agregarComprobante);
        connect(m_imprimir, &QPushButton::clicked, this, &TFrmHojaDeRuta::imprimir);
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_Insert) {
            agregarComprobante();
            return;
        }
        if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F7 && m_imprimir->isEnabled()) {
            imprimir();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void refrescar()
    {
        m_modelo->abrir();
        static const QList<std::pair<const char*, const char*>> columnas { { "Fecha", "Fecha" },
            { "TipoAbrevComprobante", "Tipo" }, { "NroComprobante", "Nro." }, { "CodigoEmpresa", "Cod.Emp." },
            { "NroCUIT", "CUIT" }, { "DireccionEmpresa", "Direccion" }, { "LocalidadEmpresa", "Localidad" },
            { "Observacion", "Observacion" }, { "CodigoVendedor", "Vendedor" }, { "TotalPeso", "Peso" },
            { "Total", "Total" }, { "Imprimir", "Imprimir" } };
        const QSqlRecord r = m_modelo->record();
        for (int c = 0; c < r.count(); ++c)
            m_grilla->setColumnHidden(c, true);
        int v = 0;
        for (const auto& [campo, titulo] : columnas) {
            const int c = r.indexOf(QLatin1String(campo));
            if (c < 0)
                continue;
            m_grilla->setColumnHidden(c, false);
            m_modelo->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titulo));
            m_grilla->horizontalHeader()->moveSection(m_grilla->horizontalHeader()->visualIndex(c), v++);
        }
        m_grilla->resizeColumnsToContents();
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        const bool hay = m_modelo->rowCount() > 0;
        m_vacio->setVisible(!hay);
        m_imprimir->setEnabled(hay);
    }

    void previsualizarPeriodo()
    {
        if (!m_facturas->isChecked() && !m_remitos->isChecked()) {
            MsjError(QStringLiteral("Debe seleccionar al menos un grupo de comprobantes."));
            MsjInfo(QStringLiteral("No se encuentran comprobantes dentro de los parámetros indicados."));
            return;
        }
        const int n = GenerarHojaDeRutaPeriodo(TiposHojaDeRuta(m_facturas->isChecked(), m_remitos->isChecked()),
            m_desde->date(), m_hasta->date());
        refrescar();
        if (n == 0)
            MsjInfo(QStringLiteral("No se encuentran comprobantes dentro de los parámetros indicados."));
    }

    void agregarComprobante()
    {
        SetOfTipoComprobante tipos = TiposHojaDeRuta(m_facturas->isChecked(), m_remitos->isChecked());
        SetOfEstadoComprobante estados;
        if (AbrirComprobantesTiposEstados(tipos, estados, true, false, false) != mrOk)
            return;
        const quint8 tipo = ConjuntoPrimero(tipos);
        quint16 idPtoVta = quint16(GetIdPtoVtaDefault());
        QString ptoVta = GetNroPtoVta(idPtoVta);
        QString numero;
        for (;;) {
            if (AbrirComprobantesSucursalYNumero(false, idPtoVta, ptoVta, numero) != mrOk)
                return;
            const int id = GetIdComprobanteXNro(tipo, idPtoVta, numero);
            const QString nombre = GetNombreTipoComp(tipo) + u' ' + FormateaNroComprobante(ptoVta, numero);
            if (id == 0) {
                MsjError(QStringLiteral("No se encuentra ") + nombre);
                continue;
            }
            if (EstaEnHojaDeRuta(id)) {
                MsjInfo(QStringLiteral("El comprobante ") + nombre + QStringLiteral(" ya se encuentra asignado."));
                return;
            }
            AgregarComprobanteHojaDeRuta(id);
            refrescar();
            return;
        }
    }

    void imprimir()
    {
        QString rubrosIn, rango;
        if (AbrirRubrosDeArticulos(rubrosIn, rango) != mrOk)
            return;
        if (m_grilla->currentIndex().isValid())
            m_grilla->closePersistentEditor(m_grilla->currentIndex());
        TOpcionesHojaDeRuta o;
        o.observacion = m_observacion->text();
        o.vuelto = m_vuelto->value();
        o.imprimeTotal = m_imprimeTotal->isChecked();
        for (const TReporteCompuesto& r : ComponerHojaDeRuta(o, rubrosIn))
            PrevisualizarReporte(r, this);
    }

    QCheckBox* m_facturas;
    QCheckBox* m_remitos;
    QDateEdit* m_desde;
    QDateEdit* m_hasta;
    TModeloHoja* m_modelo;
    QTableView* m_grilla;
    QLabel* m_vacio;
    QLineEdit* m_observacion;
    QDoubleSpinBox* m_vuelto;
    QCheckBox* m_imprimeTotal;
    QPushButton* m_imprimir;
};

TReporteCompuesto Componer(const TReporte& r, const QString& sql)
{
    ConsultaSQL q(kPropietario, QStringLiteral("QrHojaRuta"));
    q.ejecutar(sql);
    auto fuente = FuenteDeQuery(q.query());
    return ComponerReporte(r, *fuente);
}

} // namespace

QList<TReporteCompuesto> ComponerHojaDeRuta(const TOpcionesHojaDeRuta& o, const QString& rubrosIn)
{
    QList<TReporteCompuesto> salida;
    TReporte r;
    r.titulo = QStringLiteral("Hoja de ruta");
    r.orientacion = QPageLayout::Landscape;
    EncabezadoReporte(r);
    r.bandaTitulo.alto = 22;
    r.bandaTitulo.Agregar(Etiqueta({ 0, 0, 1050, 20 }, QStringLiteral("Hoja de ruta"), Qt::AlignCenter)
                              .Nombre(QStringLiteral("Titulo"))
                              .Negrita());
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    QList<TColumnaReporte> cols { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 60, TFormatoCampo::Fecha },
        { QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 140 },
        { QStringLiteral("Cod.Emp"), QStringLiteral("CodigoEmpresa"), 70 },
        { QStringLiteral("Dirección"), QStringLiteral("DireccionEmpresa"), 200 },
        { QStringLiteral("Localidad"), QStringLiteral("LocalidadEmpresa"), 120 } };
    // Without the total, the weight takes its place.
    if (o.imprimeTotal)
        cols << TColumnaReporte { QStringLiteral("Total"), QStringLiteral("Total"), 80, TFormatoCampo::Importe, derecha, true }
             << TColumnaReporte { QStringLiteral("Peso"), QStringLiteral("TotalPeso"), 70, TFormatoCampo::Importe, derecha, true };
    else
        cols << TColumnaReporte { QStringLiteral("Peso"), QStringLiteral("TotalPeso"), 80, TFormatoCampo::Importe, derecha, true };
    cols << TColumnaReporte { QStringLiteral("Vendedor"), QStringLiteral("CodigoVendedor"), 60 }
         << TColumnaReporte { QStringLiteral("Observación"), QStringLiteral("Observacion"), 180 };
    QFont negrita = r.fuente;
    negrita.setBold(true);
    const QList<qreal> xs = AgregarColumnas(r, cols, negrita);
    AgregarTotales(r.resumen, cols, xs, QStringLiteral("Tot"));
    const QString sql = QStringLiteral("SELECT *, CONCAT(TipoAbrevComprobante, ' ', NroComprobante)AS Comprobante FROM (%1) AS X")
                            .arg(SqlHojaDeRuta(true));
    const double total = ValorSQL(QStringLiteral("SELECT SUM(Total) FROM (%1) AS Y").arg(sql), kPropietario,
        QStringLiteral("QrHojaRuta"))
                             .toDouble();
    r.resumen.alto = 50;
    r.resumen.Agregar(Etiqueta({ 0, 16, 1050, 14 },
        QStringLiteral("Total a Entregar con cambio en efectivo incluido \"%1\" : %2")
            .arg(r.formatoImporte(o.vuelto), r.formatoImporte(o.vuelto + total)))
                          .Nombre(QStringLiteral("TotalAEntregar")));
    if (!o.observacion.isEmpty())
        r.resumen.Agregar(Etiqueta({ 0, 32, 1050, 14 }, QStringLiteral("Observación : ") + o.observacion)
                              .Nombre(QStringLiteral("ObservacionHoja"))
                              .Multilinea());
    salida << Componer(r, sql);

    const QString ids = IdsHojaDeRutaImprimir();
    if (ids.isEmpty())
        return salida;
    TReporte a;
    a.titulo = QStringLiteral("Hoja de ruta : Resumen de Artículos");
    EncabezadoReporte(a);
    a.bandaTitulo.alto = 22;
    a.bandaTitulo.Agregar(Etiqueta({ 0, 0, 720, 20 }, a.titulo, Qt::AlignCenter).Nombre(QStringLiteral("Titulo")).Negrita());
    AgregarColumnas(a,
        { { QStringLiteral("Codigo"), QStringLiteral("CodigoArticulo"), 100 },
            { QStringLiteral("Descripción"), QStringLiteral("DescripcionArticulo"), 450 },
            { QStringLiteral("Cantidad"), QStringLiteral("CantidadTotal"), 90, TFormatoCampo::Importe, derecha } },
        negrita);
    salida << Componer(a, SqlResumenArticulosHojaDeRuta(ids, rubrosIn));
    return salida;
}

void AbrirHojaDeRuta()
{
    const GuardaEnterComoTab enter(true);
    auto* f = new TFrmHojaDeRuta;
    f->setWindowState(Qt::WindowMaximized);
    EjecutarYLiberar(f, [](int) {});
}
