#include "TalonariosPpal.h"

#include "Acciones.h"
#include "DlgComun.h"
#include "DlgFecha.h"
#include "DtModComprobantesListas.h"
#include "GanchosDialogos.h"
#include "IntDlg.h"
#include "MemoDlg.h"
#include "TiposComprobantes.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkReporte.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFormatoFecha = QStringLiteral("dd/MM/yy");
constexpr int kAnchoSinComprobantes = 770;
constexpr int kAnchoConComprobantes = 1120;

QString fecha(const QDate& d)
{
    return d.isValid() ? d.toString(kFormatoFecha) : QString();
}

QStandardItem* celda(const QString& texto, Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* i = new QStandardItem(texto);
    i->setTextAlignment(alineacion);
    i->setEditable(false);
    return i;
}

QTableView* grilla(QWidget* padre, const char* nombre, QAbstractItemModel* modelo)
{
    auto* g = new QTableView(padre);
    g->setObjectName(QLatin1String(nombre));
    g->setModel(modelo);
    // Nothing typed into a cell changes it.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setTabKeyNavigation(false);
    return g;
}

class TFrmTalonariosPpal : public QDialog {
public:
    TFrmTalonariosPpal()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmTalonariosPpal"));
        setWindowTitle(QStringLiteral("ABM DE Talenarios"));
        auto* raiz = new QHBoxLayout(this);

        // Points of sale.
        m_ptosVta = new QSqlQueryModel(this);
        AbrirPuntosDeVentasTalonarios(m_ptosVta);
        while (m_ptosVta->canFetchMore())
            m_ptosVta->fetchMore();
        m_ptosVta->setHeaderData(1, Qt::Horizontal, QStringLiteral("Pto.Vta"));
        m_ptosVta->setHeaderData(2, Qt::Horizontal, QStringLiteral("Descripción"));
        m_grillaPtosVta = grilla(this, "GrillaPtosVta", m_ptosVta);
        m_grillaPtosVta->setColumnHidden(0, true);
        m_grillaPtosVta->setColumnWidth(1, 60);
        m_grillaPtosVta->setColumnWidth(2, 130);
        m_grillaPtosVta->setMinimumWidth(200);
        m_grillaPtosVta->setMaximumWidth(210);
        raiz->addWidget(m_grillaPtosVta);

        auto* centro = new QVBoxLayout;
        raiz->addLayout(centro, 1);

        // Kinds.
        auto* filaTipo = new QHBoxLayout;
        filaTipo->addWidget(new QLabel(QStringLiteral("Tipo de Comprobante"), this));
        m_tipos = new QSqlQueryModel(this);
        AbrirTiposComprobantesActivos(m_tipos, TiposConTalonario());
        m_cmbTipo = new QComboBox(this);
        m_cmbTipo->setObjectName(QStringLiteral("CmbTipo"));
        m_cmbTipo->setModel(m_tipos);
        m_cmbTipo->setModelColumn(m_tipos->record().indexOf(QStringLiteral("Nombre")));
        filaTipo->addWidget(m_cmbTipo, 1);
        auto* refrescar = new QToolButton(this);
        refrescar->setObjectName(QStringLiteral("BtnRefrescar"));
        refrescar->setText(QStringLiteral("↻"));
        refrescar->setToolTip(QStringLiteral("Actualizar Talonarios"));
        filaTipo->addWidget(refrescar);
        centro->addLayout(filaTipo);

        // Books.
        m_grpTalonarios = new QGroupBox(this);
        m_grpTalonarios->setObjectName(QStringLiteral("GrpTalonarios"));
        auto* libros = new QVBoxLayout(m_grpTalonarios);
        m_talonarios = new QStandardItemModel(0, 6, this);
        m_talonarios->setHorizontalHeaderLabels({ QStringLiteral("Fecha"), QStringLiteral("Talonario"),
            QStringLiteral("Cantidad"), QStringLiteral("Restan"), QStringLiteral("F.Envio"), QStringLiteral("Obs.") });
        m_grillaTalonarios = grilla(m_grpTalonarios, "GrillaTalonarios", m_talonarios);
        const int anchos[] = { 64, 90, 62, 56, 64, 36 };
        for (int c = 0; c < 6; ++c)
            m_grillaTalonarios->setColumnWidth(c, anchos[c]);
        libros->addWidget(m_grillaTalonarios, 1);
        m_sinTalonarios = new QLabel(m_grpTalonarios);
        m_sinTalonarios->setObjectName(QStringLiteral("LblSinTalonarios"));
        m_sinTalonarios->setAlignment(Qt::AlignCenter);
        libros->addWidget(m_sinTalonarios);
        auto* botonesLibros = new QHBoxLayout;
        m_nuevo = boton("BtnNuevo", QStringLiteral("&Nuevo"), botonesLibros);
        m_elimina = boton("BtnElimina", QStringLiteral("&Elimina"), botonesLibros);
        m_consultar = boton("BtnConsultar", QStringLiteral("&Consultar Comprobantes"), botonesLibros);
        botonesLibros->addStretch();
        libros->addLayout(botonesLibros);
        centro->addWidget(m_grpTalonarios, 1);

        auto* pie = new QHBoxLayout;
        pie->addStretch();
        m_salir = boton("BtnSalir", QStringLiteral("&Salir"), pie);
        centro->addLayout(pie);

        // Documents of a book.
        m_grpComprobantes = new QGroupBox(this);
        m_grpComprobantes->setObjectName(QStringLiteral("GrpComprobantes"));
        auto* docs = new QVBoxLayout(m_grpComprobantes);
        m_comprobantes = new QStandardItemModel(0, 4, this);
        m_comprobantes->setHorizontalHeaderLabels({ QStringLiteral("Fecha"), QStringLiteral("Comprobante"),
            QStringLiteral("Cod.Empresa"), QStringLiteral("Estado") });
        m_grillaComprobantes = grilla(m_grpComprobantes, "GrillaComprobantes", m_comprobantes);
        m_grillaComprobantes->setColumnWidth(0, 70);
        m_grillaComprobantes->setColumnWidth(1, 160);
        m_grillaComprobantes->setColumnWidth(2, 90);
        docs->addWidget(m_grillaComprobantes, 1);
        auto* botonesDocs = new QHBoxLayout;
        botonesDocs->addStretch();
        m_imprimir = boton("BtnImprimir", QStringLiteral("&Imprimir Informe"), botonesDocs);
        docs->addLayout(botonesDocs);
        m_grpComprobantes->setMinimumWidth(kAnchoConComprobantes - kAnchoSinComprobantes - 20);
        raiz->addWidget(m_grpComprobantes, 1);
        m_grpComprobantes->hide();

        resize(kAnchoSinComprobantes, 460);

        // The kind starts on "Recibo-X" when it is offered.
        for (int f = 0; f < m_tipos->rowCount(); ++f)
            if (m_tipos->record(f).value(QStringLiteral("Tipo")).toInt() == kTipoTalonarioInicial)
                m_cmbTipo->setCurrentIndex(f);

        connect(m_grillaPtosVta->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { cambioDeSeleccion(); });
        connect(m_cmbTipo, &QComboBox::currentIndexChanged, this, [this] { cambioDeSeleccion(); });
        connect(refrescar, &QToolButton::clicked, this, [this] { cambioDeSeleccion(); });
        connect(m_grillaTalonarios->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { habilitar(); });
        connect(m_nuevo, &QPushButton::clicked, this, [this] { nuevo(); });
        connect(m_elimina, &QPushButton::clicked, this, [this] { elimina(); });
        connect(m_consultar, &QPushButton::clicked, this, [this] { consultar(); });
        connect(m_imprimir, &QPushButton::clicked, this, [this] { imprimir(); });
        connect(m_salir, &QPushButton::clicked, this, &QDialog::accept);
        connect(m_grillaComprobantes, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { verComprobante(i.row()); });

        if (m_ptosVta->rowCount() > 0)
            m_grillaPtosVta->setCurrentIndex(m_ptosVta->index(0, 1));
        else
            cambioDeSeleccion();
        m_grillaPtosVta->setFocus();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
            accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QPushButton* boton(const char* nombre, const QString& texto, QHBoxLayout* fila)
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        fila->addWidget(b);
        return b;
    }

public:
    void centrar()
    {
        if (const QScreen* pantalla = screen()) {
            const QRect area = pantalla->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }

private:
    int idPtoVta() const { return ptoVta(0).toInt(); }
    QString nroPtoVta() const { return ptoVta(1).toString(); }
    QVariant ptoVta(int columna) const
    {
        const QModelIndex i = m_grillaPtosVta->currentIndex();
        return i.isValid() ? m_ptosVta->data(m_ptosVta->index(i.row(), columna)) : QVariant();
    }
    int tipo() const
    {
        const int f = m_cmbTipo->currentIndex();
        return f < 0 ? 0 : m_tipos->record(f).value(QStringLiteral("Tipo")).toInt();
    }
    QString nombreTipo() const { return m_cmbTipo->currentText(); }

    const TRTalonario* talonario() const
    {
        const QModelIndex i = m_grillaTalonarios->currentIndex();
        return i.isValid() && i.row() < m_lista.size() ? &m_lista.at(i.row()) : nullptr;
    }

    void cambioDeSeleccion()
    {
        ocultarComprobantes();
        cargarTalonarios();
    }

    void cargarTalonarios()
    {
        m_grpTalonarios->setTitle(QStringLiteral("Talonarios de ") + nombreTipo() + QStringLiteral(" del Pto.Vta.")
            + nroPtoVta());
        m_lista = idPtoVta() > 0 && tipo() > 0 ? LeerTalonarios(idPtoVta(), tipo()) : QList<TRTalonario> {};
        m_talonarios->removeRows(0, m_talonarios->rowCount());
        const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
        for (int f = 0; f < m_lista.size(); ++f) {
            const TRTalonario& t = m_lista.at(f);
            m_talonarios->appendRow({ celda(fecha(t.FechaAlta)), celda(t.Talonario()),
                celda(QString::number(t.Cantidad), derecha), celda(QString::number(t.Restan), derecha),
                celda(fecha(t.FechaEnvio)), celda(QString()) });
            auto* nota = new QToolButton;
            nota->setObjectName(QStringLiteral("BtnObservacion%1").arg(f));
            nota->setText(QStringLiteral("..."));
            nota->setToolTip(QStringLiteral("Observación del Talonario"));
            const qint64 id = t.IdPtoVtaTalonario;
            connect(nota, &QToolButton::clicked, this, [this, id] { observacion(id); });
            m_grillaTalonarios->setIndexWidget(m_talonarios->index(f, 5), nota);
        }
        m_sinTalonarios->setText(m_lista.isEmpty()
                ? QStringLiteral("Sin talonarios ") + nombreTipo() + QStringLiteral(" de ") + nroPtoVta()
                : QString());
        m_sinTalonarios->setVisible(m_lista.isEmpty());
        if (!m_lista.isEmpty())
            m_grillaTalonarios->setCurrentIndex(m_talonarios->index(0, 0));
        habilitar();
    }

    void habilitar()
    {
        const TRTalonario* t = talonario();
        m_nuevo->setEnabled(idPtoVta() > 0 && tipo() > 0);
        m_elimina->setEnabled(t != nullptr);
        m_consultar->setEnabled(t && t->Restan != 0);
    }

    void nuevo()
    {
        if (idPtoVta() <= 0 || tipo() <= 0)
            return;
        QDate alta = GanchosDialogos::FechaServidor();
        if (AbrirDlgFecha(QStringLiteral("Fecha Alta"), alta) != mrOk)
            return;
        int desde = 1;
        if (AbrirIntDlg(QStringLiteral("Indique el primer nro. del Talonario"), desde) != mrOk)
            return;
        int hasta = desde + 498;
        if (AbrirIntDlg(QStringLiteral("Indique el ultimo nro. del Talonario"), hasta) != mrOk)
            return;
        InsertaTalonario(idPtoVta(), nroPtoVta(), tipo(), alta, desde, hasta);
        cambioDeSeleccion();
    }

    void elimina()
    {
        const TRTalonario* t = talonario();
        if (!t || !ConfirmaSiNo(QStringLiteral("Seguro de eliminar el Talonario ?")))
            return;
        EliminaTalonario(t->IdPtoVtaTalonario);
        cambioDeSeleccion();
    }

    void observacion(qint64 id)
    {
        const QString antes = GetObservacionTalonario(id);
        QString texto = antes;
        if (AbrirMemoDlg(QStringLiteral("Observacion"), false, texto) != mrOk || texto == antes)
            return;
        if (ConfirmaSiNo(QStringLiteral("Guarda los cmabios de la Observación?")))
            GuardaObservacionTalonario(id, texto);
    }

    void ocultarComprobantes()
    {
        if (m_grpComprobantes->isHidden())
            return;
        m_grpComprobantes->hide();
        m_comprobantes->removeRows(0, m_comprobantes->rowCount());
        m_filas.clear();
        // The layout must let go of the hidden group's room before the window can narrow.
        layout()->activate();
        resize(kAnchoSinComprobantes, height());
    }

    void consultar()
    {
        const TRTalonario* t = talonario();
        if (!t || t->Restan == 0)
            return;
        m_subtitulo = nombreTipo() + QStringLiteral(" del Talonario ") + t->Talonario();
        m_grpComprobantes->setTitle(m_subtitulo);
        m_filas = ComprobantesDeTalonario(tipo(), nroPtoVta(), t->NroDesde, t->NroHasta);
        m_comprobantes->removeRows(0, m_comprobantes->rowCount());
        for (const TRCompTalonario& c : m_filas)
            m_comprobantes->appendRow(
                { celda(fecha(c.Fecha)), celda(c.CompStr), celda(c.CodigoEmpresa), celda(c.EstadoStr) });
        m_grpComprobantes->show();
        resize(kAnchoConComprobantes, height());
        centrar();
    }

    void verComprobante(int fila)
    {
        if (fila < 0 || fila >= m_filas.size() || m_filas.at(fila).IdComprobante == 0)
            return;
        RegistroPantallas::Abrir(QStringLiteral("AbrirComprobantesABM"), m_filas.at(fila).IdComprobante);
    }

    void imprimir()
    {
        if (m_grpComprobantes->isHidden())
            return;
        PrevisualizarReporte(ComponerInformeTalonario(m_subtitulo, m_filas), this);
    }

    QSqlQueryModel* m_ptosVta;
    QSqlQueryModel* m_tipos;
    QStandardItemModel* m_talonarios;
    QStandardItemModel* m_comprobantes;
    QTableView* m_grillaPtosVta;
    QTableView* m_grillaTalonarios;
    QTableView* m_grillaComprobantes;
    QComboBox* m_cmbTipo;
    QGroupBox* m_grpTalonarios;
    QGroupBox* m_grpComprobantes;
    QLabel* m_sinTalonarios;
    QPushButton* m_nuevo;
    QPushButton* m_elimina;
    QPushButton* m_consultar;
    QPushButton* m_imprimir;
    QPushButton* m_salir;
    QList<TRTalonario> m_lista;
    QList<TRCompTalonario> m_filas;
    QString m_subtitulo;
};

} // namespace

void AbrirTalonariosPpal()
{
    auto* f = new TFrmTalonariosPpal;
    f->centrar();
    EjecutarYLiberar(f, [](int) {});
}

TReporteCompuesto ComponerInformeTalonario(const QString& subtitulo, const QList<TRCompTalonario>& filas)
{
    const QString titulo = QStringLiteral("Comprobantes de Talonario");
    TReporte reporte;
    reporte.titulo = titulo;
    EncabezadoReporte(reporte);
    reporte.bandaTitulo.alto = 36;
    reporte.bandaTitulo.Agregar(Etiqueta(QRectF(0, 0, 500, 16), titulo).Negrita().Nombre(QStringLiteral("Titulo")));
    reporte.bandaTitulo.Agregar(Etiqueta(QRectF(0, 18, 500, 14), subtitulo).Nombre(QStringLiteral("Subtitulo")));
    reporte.bandaTitulo.Agregar(DatoSistema(QRectF(500, 0, 200, 16), TDatoSistema::FechaImpresion,
        QStringLiteral("Fecha : "), Qt::AlignRight | Qt::AlignVCenter));
    QFont negrita = reporte.fuente;
    negrita.setBold(true);
    AgregarColumnas(reporte,
        { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 70, TFormatoCampo::Fecha },
            { QStringLiteral("Comprobante"), QStringLiteral("CompStr"), 200 },
            { QStringLiteral("Cod.Empresa"), QStringLiteral("CodigoEmpresa"), 90 },
            { QStringLiteral("Estado"), QStringLiteral("EstadoStr"), 150 } },
        negrita);
    for (TElementoBanda& e : reporte.detalle.elementos)
        if (e.columna == QStringLiteral("Fecha"))
            e.mascara = kFormatoFecha;
    reporte.resumen.alto = 18;
    reporte.resumen.Agregar(Linea(0, 1, 520));
    reporte.resumen.Agregar(Etiqueta(QRectF(0, 3, 200, 14), QStringLiteral("Cantidad de Comprobantes :")).Negrita());
    reporte.resumen.Agregar(Total(QRectF(200, 3, 80, 14), TTotal::Cuenta, QString(), TAmbitoTotal::Reporte)
                                .Nombre(QStringLiteral("Cantidad")));
    reporte.piePagina.Agregar(DatoSistema(
        QRectF(500, 5, 200, 12), TDatoSistema::NroPagina, QStringLiteral("Página "), Qt::AlignRight | Qt::AlignVCenter));
    int fila = 0;
    auto fuente = FuenteDeFilas({ QStringLiteral("Fecha"), QStringLiteral("CompStr"), QStringLiteral("CodigoEmpresa"),
                                    QStringLiteral("EstadoStr") },
        [&](QVariantList& valores) {
            if (fila >= filas.size())
                return false;
            const TRCompTalonario& c = filas.at(fila++);
            valores = { c.Fecha.isValid() ? QVariant(c.Fecha) : QVariant(), c.CompStr, c.CodigoEmpresa, c.EstadoStr };
            return true;
        });
    return ComponerReporte(reporte, *fuente);
}
