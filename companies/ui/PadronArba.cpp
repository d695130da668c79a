#include "PadronArba.h"

#include "DlgComun.h"
#include "DtMod.h"
#include "PadronesIB.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

class TFrmPadronIB : public QDialog {
public:
    explicit TFrmPadronIB(const TDefPadronIB& def)
        : QDialog(PropietarioDialogo())
        , m_def(def)
    {
        const bool arba = def.organismo == QLatin1String("ARBA");
        setObjectName(arba ? QStringLiteral("FrmPadronArba") : QStringLiteral("FrmPadronAgip"));
        setWindowTitle(arba ? QStringLiteral("Padron ARBA de mis Empresas") : QStringLiteral("Padron Agip de mis Empresas"));
        auto* raiz = new QVBoxLayout(this);
        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("GrdPadron"));
        m_grilla->verticalHeader()->hide();
        raiz->addWidget(m_grilla, 1);
        auto* botones = new QHBoxLayout;
        botones->addStretch();
        m_actualizar = new QPushButton(QStringLiteral("Actualizar Porcentajes"), this);
        m_actualizar->setObjectName(QStringLiteral("BtnActualizar"));
        m_actualizar->setAutoDefault(false);
        m_actualizar->setEnabled(false);
        connect(m_actualizar, &QPushButton::clicked, this, [this] { actualizar(); });
        botones->addWidget(m_actualizar);
        auto* salir = new QPushButton(QStringLiteral("Salir"), this);
        salir->setObjectName(QStringLiteral("BtnSalir"));
        salir->setAutoDefault(false);
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        botones->addWidget(salir);
        raiz->addLayout(botones);
        m_estado = new QStatusBar(this);
        m_estado->setObjectName(QStringLiteral("StatusBar"));
        m_estado->setSizeGripEnabled(false);
        raiz->addWidget(m_estado);
        resize(900, 520);
    }
    ~TFrmPadronIB() override { LiberarGrilla(m_grilla); }

    void buscar(QSqlDatabase registro, const QDate& fecha)
    {
        QProgressDialog progreso(this);
        progreso.setWindowTitle(windowTitle());
        progreso.setCancelButton(nullptr);
        progreso.setMinimumDuration(0);
        progreso.setWindowModality(Qt::WindowModal);
        const TBusquedaPadron r
            = BuscarEmpresasEnPadron(m_def, registro, fecha, [&progreso](const QString& caption, int i, int n) {
                  QApplication::processEvents();
                  progreso.setMaximum(n);
                  progreso.setLabelText(caption);
                  progreso.setValue(i);
              });
        progreso.close();
        if (r.encontradas > 0 || !r.estado.isEmpty()) {
            m_lista.setQuery(SqlListaPadron(), ConexionDtMod());
            if (m_lista.lastError().isValid())
                throw ErrorBaseDatos(m_lista.lastError());
            FormateaCamposReales(m_lista);
            FormateaCamposFecha(QStringLiteral("DD/MM/YY"), m_lista);
            mostrarLista();
            m_estado->showMessage(r.estado);
        }
        habilitar();
    }

protected:
    void keyPressEvent(QKeyEvent* ev) override
    {
        if (ev->key() == Qt::Key_Escape) {
            reject();
            return;
        }
        QDialog::keyPressEvent(ev);
    }

private:
    void mostrarLista()
    {
        if (!RegistrarGrilla(m_grilla, false, &m_lista))
            m_grilla->setModel(&m_lista);
        const QSqlRecord r = m_lista.record();
        const QString cambio = QStringLiteral("CambioUltPer") + m_def.sufijoCampos;
        const QList<std::pair<QString, QString>> columnas {
            { QStringLiteral("Codigo"), QStringLiteral("Código") },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre") },
            { QStringLiteral("CUIT"), QStringLiteral("CUIT") },
            { cambio, QStringLiteral("Cambio") },
            { QStringLiteral("FPublicacion"), QStringLiteral("Public.") },
            { QStringLiteral("FDesde"), QStringLiteral("Desde") },
            { QStringLiteral("FHasta"), QStringLiteral("Hasta") },
            { QStringLiteral("Percepcion"), QStringLiteral("Perc.") },
            { QStringLiteral("Retencion"), QStringLiteral("Ret.") },
        };
        for (int c = 0; c < r.count(); ++c)
            m_grilla->setColumnHidden(c, true);
        // The city's list has no change column.
        const bool conCambio = m_def.organismo == QLatin1String("ARBA");
        for (const auto& [campo, titulo] : columnas) {
            const int c = r.indexOf(campo);
            if (c < 0 || (campo == cambio && !conCambio))
                continue;
            m_grilla->setColumnHidden(c, false);
            m_lista.setHeaderData(c, Qt::Horizontal, titulo);
        }
        m_grilla->resizeColumnsToContents();
        if (QItemSelectionModel* s = m_grilla->selectionModel())
            connect(s, &QItemSelectionModel::currentRowChanged, this, [this] { habilitar(); });
    }

    void habilitar() { m_actualizar->setEnabled(m_lista.rowCount() > 0); }

    void actualizar()
    {
        if (!ConfirmaSiNo(QStringLiteral("Seguro de actualizar los porcentajes de Perc./Ret.?")))
            return;
        if (ActualizarPorcentajesPadron(m_def))
            accept();
    }

    const TDefPadronIB& m_def;
    QSqlQueryModel m_lista;
    QTableView* m_grilla;
    QPushButton* m_actualizar;
    QStatusBar* m_estado;
};

} // namespace

void AbrirPadronIB(const TDefPadronIB& def, const QDate& Fecha)
{
    const QString conexion = QStringLiteral("MyCtn") + def.sufijoCampos;
    // The registry connection is closed whatever happens on the screen.
    struct TCierre {
        QString nombre;
        ~TCierre() { CerrarServidorPadron(nombre); }
    } cierre { conexion };
    TFrmPadronIB form(def);
    if (!ConectarServidorPadron(def, conexion)) {
        MsjError(QStringLiteral("Imposible conectar a servidor ") + def.nombreZt
            + QStringLiteral(". Comuniquese con el Depto.Técnico."));
        return;
    }
    form.buscar(QSqlDatabase::database(conexion, false), Fecha);
    form.exec();
}

void AbrirPadronArba(const QDate& Fecha)
{
    AbrirPadronIB(DefPadronArba(), Fecha);
}
