#include "ContabAsientosMuestra.h"

#include "ContabAsientos.h"
#include "ContabAsientosDatos.h"
#include "DlgComun.h"
#include "DtModContab.h"
#include "FechaDesdeHasta.h"
#include "qmkDBGrid.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkReporte.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString dma(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

class TFrmContabAsientosMuestra : public QDialog {
public:
    QDate FDesde;
    QDate FHasta;

    explicit TFrmContabAsientosMuestra(bool multiple)
        : QDialog(PropietarioDialogo())
        , m_multiple(multiple)
    {
        setObjectName(QStringLiteral("FrmContabAsientosMuestra"));
        setWindowTitle(QStringLiteral("Consulta General de Asientos - Ejercicio ")
            + GetPeriodoEjercicio(GetIdEjercicioActivo()));
        resize(820, 540);
        m_q = new QSqlQueryModel(this);
        auto* raiz = new QVBoxLayout(this);

        auto* filtros = new QHBoxLayout;
        filtros->addWidget(new QLabel(QStringLiteral("Fecha desde : "), this));
        m_desde = new QLineEdit(this);
        m_desde->setReadOnly(true);
        m_desde->setMaximumWidth(90);
        filtros->addWidget(m_desde);
        filtros->addWidget(new QLabel(QStringLiteral(" Hasta : "), this));
        m_hasta = new QLineEdit(this);
        m_hasta->setReadOnly(true);
        m_hasta->setMaximumWidth(90);
        filtros->addWidget(m_hasta);
        auto* fechas = new QToolButton(this);
        fechas->setText(QStringLiteral("..."));
        fechas->setObjectName(QStringLiteral("BtnFechas"));
        auto* reiniciar = new QToolButton(this);
        reiniciar->setText(QStringLiteral("X"));
        reiniciar->setObjectName(QStringLiteral("BtnFechasEjercicio"));
        filtros->addWidget(fechas);
        filtros->addWidget(reiniciar);
        filtros->addWidget(new QLabel(QStringLiteral("Nro. desde : "), this));
        m_nroDesde = new QSpinBox(this);
        m_nroDesde->setObjectName(QStringLiteral("SpnNroDesde"));
        m_nroDesde->setRange(0, 999999999);
        filtros->addWidget(m_nroDesde);
        filtros->addWidget(new QLabel(QStringLiteral(" Hasta : "), this));
        m_nroHasta = new QSpinBox(this);
        m_nroHasta->setObjectName(QStringLiteral("SpnNroHasta"));
        m_nroHasta->setRange(0, 999999999);
        filtros->addWidget(m_nroHasta);
        filtros->addWidget(new QLabel(QStringLiteral("Concepto :"), this));
        m_concepto = new QLineEdit(this);
        m_concepto->setObjectName(QStringLiteral("EdtConcepto"));
        filtros->addWidget(m_concepto, 1);
        m_consultar = new QPushButton(QStringLiteral("Consultar"), this);
        m_consultar->setObjectName(QStringLiteral("BtnConsultar"));
        m_consultar->setDefault(true);
        filtros->addWidget(m_consultar);
        raiz->addLayout(filtros);

        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("GrdAsientos"));
        raiz->addWidget(m_grilla, 1);

        auto* botones = new QHBoxLayout;
        m_todos = new QCheckBox(QStringLiteral("Seleccionar todos"), this);
        m_todos->setObjectName(QStringLiteral("ChkSeleccionarTodos"));
        m_todos->setVisible(m_multiple);
        botones->addWidget(m_todos);
        botones->addStretch(1);
        auto boton = [&](const QString& t, const char* n) {
            auto* b = new QPushButton(t, this);
            b->setObjectName(QLatin1String(n));
            b->setAutoDefault(false);
            botones->addWidget(b);
            return b;
        };
        m_ver = boton(QStringLiteral("Ver &Asiento"), "BtnVerAsiento");
        m_imprimir = boton(QStringLiteral("&Imprimir [F7]"), "BtnImprimir");
        m_aceptar = boton(QStringLiteral("&Aceptar [F2]"), "BtnAceptar");
        auto* cancelar = boton(QStringLiteral("&Cancelar"), "BtnCancelar");
        raiz->addLayout(botones);
        m_estado = new QStatusBar(this);
        m_estado->setSizeGripEnabled(false);
        raiz->addWidget(m_estado);

        connect(m_consultar, &QPushButton::clicked, this, &TFrmContabAsientosMuestra::consultar);
        connect(fechas, &QToolButton::clicked, this, &TFrmContabAsientosMuestra::elegirFechas);
        connect(reiniciar, &QToolButton::clicked, this, &TFrmContabAsientosMuestra::fechasDelEjercicio);
        connect(m_nroHasta, &QSpinBox::valueChanged, this, [this] {
            if (m_nroHasta->value() >= m_nroDesde->value())
                m_nroHasta->setMinimum(m_nroDesde->value());
        });
        connect(m_nroDesde, &QSpinBox::valueChanged, this, [this] {
            if (m_nroHasta->value() >= m_nroDesde->value())
                m_nroHasta->setMinimum(m_nroDesde->value());
        });
        connect(m_ver, &QPushButton::clicked, this, &TFrmContabAsientosMuestra::verAsiento);
        connect(m_imprimir, &QPushButton::clicked, this, &TFrmContabAsientosMuestra::imprimir);
        connect(m_aceptar, &QPushButton::clicked, this, &TFrmContabAsientosMuestra::aceptar);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_grilla, &QTableView::doubleClicked, this, &TFrmContabAsientosMuestra::verAsiento);
        connect(m_todos, &QCheckBox::toggled, this, [this](bool si) {
            if (si)
                m_grilla->selectAll();
            else
                m_grilla->clearSelection();
            m_grilla->setFocus();
        });
        fechasDelEjercicio();
        actualizar();
    }

    ~TFrmContabAsientosMuestra() override { LiberarGrilla(m_grilla); }

    int idActual() const
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid() || !m_companion)
            return 0;
        return m_q->record(m_companion->proxy()->mapToSource(i).row()).value(QStringLiteral("Id_Asiento")).toInt();
    }

    // The chosen entries in the order they were chosen.
    QString idsElegidos() const
    {
        QStringList ids;
        if (!m_companion)
            return {};
        for (const QModelIndex& i : m_grilla->selectionModel()->selectedRows())
            ids << m_q->record(m_companion->proxy()->mapToSource(i).row()).value(QStringLiteral("Id_Asiento")).toString();
        return ids.join(u',');
    }

    void consultar()
    {
        TFiltroAsientos f;
        f.desde = FDesde;
        f.hasta = FHasta;
        f.nroDesde = m_nroDesde->value();
        f.nroHasta = m_nroHasta->value();
        f.concepto = m_concepto->text();
        AbrirConsultaAsientos(m_q, f);
        if (!m_companion) {
            m_companion = RegistrarGrilla(m_grilla, false, m_q);
            if (m_companion) {
                m_grilla->setSelectionMode(m_multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
                connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    [this] { actualizar(); });
            }
        }
        const QSqlRecord r = m_q->record();
        for (int c = 0; c < r.count(); ++c) {
            const QString campo = r.fieldName(c);
            static const QStringList visibles { QStringLiteral("NroAsiento"), QStringLiteral("Fecha"),
                QStringLiteral("Concepto"), QStringLiteral("Debe"), QStringLiteral("Haber") };
            m_grilla->setColumnHidden(c, !visibles.contains(campo));
            if (campo == QLatin1String("NroAsiento"))
                m_q->setHeaderData(c, Qt::Horizontal, QStringLiteral("Nro."));
        }
        m_grilla->horizontalHeader()->setStretchLastSection(false);
        if (m_q->rowCount() > 0)
            m_grilla->setCurrentIndex(m_grilla->model()->index(0, 0));
        actualizar();
    }

    void aceptar()
    {
        if (m_aceptar->isEnabled())
            accept();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2) {
            aceptar();
            return;
        }
        if (e->key() == Qt::Key_F7) {
            if (m_imprimir->isEnabled())
                imprimir();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void actualizar()
    {
        const bool filas = m_q->rowCount() > 0;
        m_imprimir->setEnabled(filas);
        m_ver->setEnabled(filas);
        m_aceptar->setEnabled(filas);
        m_estado->showMessage(QStringLiteral("Asientos consultados : ") + QString::number(m_q->rowCount()));
    }

    void fechasDelEjercicio()
    {
        GetFechasEjercicio(FDesde, FHasta);
        m_desde->setText(dma(FDesde));
        m_hasta->setText(dma(FHasta));
    }

    void elegirFechas()
    {
        QDate desde = FDesde, hasta = FHasta;
        if (AbrirFechaDesdeHasta(QStringLiteral("Asientos entre Fechas"), desde, hasta) != mrOk)
            return;
        if (!FechaEnEjercicio(true, desde) || !FechaEnEjercicio(true, hasta))
            return;
        FDesde = desde;
        FHasta = hasta;
        m_desde->setText(dma(FDesde));
        m_hasta->setText(dma(FHasta));
    }

    void verAsiento()
    {
        const int id = idActual();
        if (id != 0 && VerAsientoContable(id) == mrOk)
            consultar();
    }

    void imprimir()
    {
        QStringList ids;
        for (int f = 0; f < m_q->rowCount(); ++f)
            ids << m_q->record(f).value(QStringLiteral("Id_Asiento")).toString();
        QSqlQuery lineas;
        if (!AbrirLineasReporteAsientos(lineas, ids.join(u',')))
            return;
        const QString periodo = FDesde.isValid() || FHasta.isValid()
            ? QStringLiteral("Período : ") + dma(FDesde) + QStringLiteral(" hasta ") + dma(FHasta)
            : QStringLiteral("sin Período");
        // The grid is detached while the report walks the entries.
        m_grilla->setUpdatesEnabled(false);
        TReporte r = ReporteAsientos(periodo);
        auto fuente = FuenteDeQuery(lineas);
        const TReporteCompuesto compuesto = ComponerReporte(r, *fuente);
        m_grilla->setUpdatesEnabled(true);
        PrevisualizarReporte(compuesto, this);
    }

public:
    static TReporte ReporteAsientos(const QString& periodo)
    {
        TReporte r;
        r.titulo = QStringLiteral("Reporte General de Asientos - ") + periodo;
        EncabezadoReporte(r);
        const QString ejercicio = QStringLiteral("Ejercicio ") + GetPeriodoEjercicio(GetIdEjercicioActivo());
        r.bandaTitulo.alto = 16;
        r.bandaTitulo.Agregar(Etiqueta(QRectF(0, 0, 0, 14), r.titulo).Negrita());
        r.encabezadoColumnas.alto = 26;
        r.encabezadoColumnas.Agregar(Etiqueta(QRectF(0, 0, 0, 12), ejercicio));
        const QList<std::pair<QString, qreal>> titulos { { QStringLiteral("Fecha"), 0 },
            { QStringLiteral("Nro.Asiento"), 55 }, { QStringLiteral("Concepto"), 115 }, { QStringLiteral("Cuenta"), 40 },
            { QStringLiteral("Descripción Cuenta"), 115 }, { QStringLiteral("Debe"), 330 }, { QStringLiteral("Haber"), 400 },
            { QStringLiteral("Saldo"), 470 } };
        for (const auto& [t, x] : titulos)
            r.encabezadoColumnas.Agregar(Etiqueta(QRectF(x, 13, 60, 12), t).Negrita());
        TGrupoReporte g;
        g.columna = QStringLiteral("Id_Asiento");
        g.encabezado.alto = 13;
        g.encabezado.Agregar(Campo(QRectF(0, 0, 55, 12), QStringLiteral("Fecha"), TFormatoCampo::Fecha));
        g.encabezado.Agregar(Campo(QRectF(55, 0, 60, 12), QStringLiteral("NroAsiento"), TFormatoCampo::Entero));
        g.encabezado.Agregar(Campo(QRectF(115, 0, 0, 12), QStringLiteral("Concepto"), TFormatoCampo::Texto));
        r.grupos << g;
        auto blancoSiCero = [](const QVariant& v) { return v.toDouble() == 0 ? QString() : TextoImporte(v.toDouble()); };
        r.detalle.alto = 12;
        r.detalle.Agregar(CampoCalculado(QRectF(40, 0, 75, 12),
            [](const TFilaReporte& f) { return FormatearCodigoCuenta(f.Valor(QStringLiteral("CodCta")).toString()); },
            TFormatoCampo::Texto));
        r.detalle.Agregar(Campo(QRectF(115, 0, 210, 12), QStringLiteral("DescCta"), TFormatoCampo::Texto));
        TElementoBanda debe = Campo(QRectF(330, 0, 65, 12), QStringLiteral("ValorDebe"), TFormatoCampo::Texto,
            Qt::AlignRight | Qt::AlignVCenter);
        debe.formatear = blancoSiCero;
        TElementoBanda haber = Campo(QRectF(400, 0, 65, 12), QStringLiteral("ValorHaber"), TFormatoCampo::Texto,
            Qt::AlignRight | Qt::AlignVCenter);
        haber.formatear = blancoSiCero;
        r.detalle.Agregar(debe);
        r.detalle.Agregar(haber);
        return r;
    }

private:
    bool m_multiple;
    QSqlQueryModel* m_q;
    TqmkDBGrids* m_companion = nullptr;
    QLineEdit* m_desde;
    QLineEdit* m_hasta;
    QSpinBox* m_nroDesde;
    QSpinBox* m_nroHasta;
    QLineEdit* m_concepto;
    QPushButton* m_consultar;
    QTableView* m_grilla;
    QCheckBox* m_todos;
    QPushButton *m_ver, *m_imprimir, *m_aceptar;
    QStatusBar* m_estado;
};

bool prepararEjercicio()
{
    return CargarContabDatos() && IdEjercicioActivo != 0;
}

} // namespace

int AbrirContabAsientosMuestra(int& idAsiento)
{
    idAsiento = 0;
    if (!prepararEjercicio())
        return mrCancel;
    auto* f = new TFrmContabAsientosMuestra(false);
    return EjecutarYLiberar(f, [&](int r) {
        if (r == mrOk)
            idAsiento = f->idActual();
    });
}

int SeleccionarAsientos(const QString& Titulo, QString& Ids)
{
    Ids.clear();
    if (!prepararEjercicio())
        return mrCancel;
    auto* f = new TFrmContabAsientosMuestra(true);
    if (!Titulo.isEmpty())
        f->setWindowTitle(Titulo);
    return EjecutarYLiberar(f, [&](int r) {
        if (r == mrOk)
            Ids = f->idsElegidos();
    });
}
