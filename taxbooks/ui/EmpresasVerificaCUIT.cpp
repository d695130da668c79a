#include "EmpresasVerificaCUIT.h"

#include "ConsultaSQL.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "EmpresasCUITIncorrecto.h"
#include "ReporteListado.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Números de CUIT incorrectos");
const QString kTituloReporte = QStringLiteral("C.U.I.T.  Empresas a Verificar ");

struct TColumnaGrilla {
    const char* columna;
    const char* titulo;
    int ancho;
};
const TColumnaGrilla kGrilla[] = { { "Codigo", "Código", 70 }, { "Nombre", "Nombre", 240 },
    { "Cuit", "Nro. C.U.I.T.", 115 }, { "Contacto", "Contacto", 150 }, { "Clase", "Clase", 90 },
    { "FechaUltimaOper", "F.Ult.OPer", 80 } };

class TFrmEmpresasVerificaCUIT : public QDialog {
public:
    explicit TFrmEmpresasVerificaCUIT(const QList<int>& ids)
        : QDialog(PropietarioDialogo())
        , m_modelo(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("FrmEmpresasVerificaCUIT"));
        setWindowTitle(kTitulo);
        auto* cuerpo = new QVBoxLayout(this);
        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("DBGrid1"));
        cuerpo->addWidget(m_grilla, 1);
        auto* pie = new QHBoxLayout;
        m_btnImprimir = boton(QStringLiteral("&Imprimir [F7]"), "BtnImprimir", pie);
        pie->addStretch(1);
        auto* aceptar = boton(QStringLiteral("&Aceptar [F2]"), "BtnAceptar", pie);
        auto* cancelar = boton(QStringLiteral("&Cancelar"), "BtnCancelar", pie);
        cuerpo->addLayout(pie);
        m_estado = new QStatusBar(this);
        m_estado->setObjectName(QStringLiteral("StatusBar1"));
        m_estado->setSizeGripEnabled(false);
        cuerpo->addWidget(m_estado);
        connect(m_btnImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
        connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

        ConsultaSQL c(objectName(), QStringLiteral("MyQEmpresas"));
        if (c.ejecutar(SqlEmpresasCUITIncorrecto(ids)))
            m_modelo->setQuery(c.tomar());
        while (m_modelo->canFetchMore())
            m_modelo->fetchMore();
        RegistrarGrilla(m_grilla, false, m_modelo);
        FormateaCamposFecha(QStringLiteral("DD/MM/YY"), *m_modelo);
        mostrarColumnas();
        m_filas = m_modelo->query();
        if (m_modelo->rowCount() > 0)
            m_grilla->selectRow(0);
        resize(820, 460);
    }
    ~TFrmEmpresasVerificaCUIT() override { LiberarGrilla(m_grilla); }

    int filas() const { return m_modelo->rowCount(); }
    void mostrarCantidad()
    {
        m_estado->showMessage(QStringLiteral("Empresa con CUIT Incorrecto : ") + QString::number(filas()));
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F7) {
            imprimir();
            return;
        }
        if (e->key() == Qt::Key_F2) {
            accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QPushButton* boton(const QString& texto, const char* nombre, QHBoxLayout* fila)
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        fila->addWidget(b);
        return b;
    }

    void mostrarColumnas()
    {
        const QSqlRecord r = m_modelo->record();
        for (int i = 0; i < r.count(); ++i)
            m_grilla->setColumnHidden(i, true);
        int orden = 0;
        for (const TColumnaGrilla& c : kGrilla) {
            const int i = r.indexOf(QLatin1String(c.columna));
            if (i < 0)
                continue;
            m_grilla->setColumnHidden(i, false);
            m_modelo->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(c.titulo));
            m_grilla->horizontalHeader()->moveSection(m_grilla->horizontalHeader()->visualIndex(i), orden++);
            m_grilla->setColumnWidth(i, c.ancho);
        }
        m_grilla->horizontalHeader()->setStretchLastSection(true);
    }

    void imprimir()
    {
        if (filas() == 0)
            return;
        m_grilla->selectRow(0);
        const TListado l = NuevoListado(kTituloReporte, kTituloReporte, QPageLayout::Portrait,
            { { QStringLiteral("Código"), QStringLiteral("Codigo"), 60 },
                { QStringLiteral("Nombre"), QStringLiteral("Nombre"), 220 },
                { QStringLiteral("C.U.I.T."), QStringLiteral("Cuit"), 90 },
                { QStringLiteral("Contacto"), QStringLiteral("Contacto"), 150 } });
        m_filas.first();
        PrevisualizarReporte(ComponerListado(l.reporte, m_filas), this);
        m_filas.first();
        m_grilla->selectRow(0);
    }

    QSqlQueryModel* m_modelo;
    QSqlQuery m_filas;
    QTableView* m_grilla;
    QPushButton* m_btnImprimir;
    QStatusBar* m_estado;
};

} // namespace

void AbrirEmpresasVerificaCUIT()
{
    const QList<int> ids = IdsEmpresasCUITIncorrecto();
    if (!ids.isEmpty()) {
        auto* f = new TFrmEmpresasVerificaCUIT(ids);
        if (f->filas() > 0) {
            f->mostrarCantidad();
            EjecutarYLiberar(f, [](int) {});
            return;
        }
        delete f;
    }
    MsjInfo(QStringLiteral("No se encontraron empresas con el CUIT incorrecto."));
}
