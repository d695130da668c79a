#include "EtiquetasEmpresas.h"

#include "ClasesEmpresas.h"
#include "DlgComun.h"

#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

class TfrmEtiquetasEmpresas : public QDialog {
public:
    TfrmEtiquetasEmpresas()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("frmEtiquetasEmpresas"));
        setWindowTitle(QStringLiteral("Impresión de Etiquetas"));
        auto* raiz = new QVBoxLayout(this);

        auto* opciones = new QGridLayout;
        opciones->addWidget(new QLabel(QStringLiteral("Seleccione Clase Empresa"), this), 0, 0);
        m_cmbClase = new QComboBox(this);
        m_cmbClase->setObjectName(QStringLiteral("CmbClase"));
        opciones->addWidget(m_cmbClase, 0, 1);
        opciones->addWidget(new QLabel(QStringLiteral("Categoría"), this), 1, 0);
        m_cmbCategoria = new QComboBox(this);
        m_cmbCategoria->setObjectName(QStringLiteral("CmbCategoria"));
        opciones->addWidget(m_cmbCategoria, 1, 1);
        opciones->addWidget(new QLabel(QStringLiteral("Ordenado por"), this), 2, 0);
        m_cmbOrden = new QComboBox(this);
        m_cmbOrden->setObjectName(QStringLiteral("CmbOrden"));
        m_cmbOrden->addItems({ QStringLiteral("Codigo"), QStringLiteral("Nombre") });
        opciones->addWidget(m_cmbOrden, 2, 1);
        opciones->setColumnStretch(1, 1);
        raiz->addLayout(opciones);

        auto* grupo = new QGroupBox(QStringLiteral("Previsualización de Empresas"), this);
        auto* lg = new QVBoxLayout(grupo);
        m_empresas = new QSqlQueryModel(this);
        m_grilla = new QTableView(grupo);
        m_grilla->setObjectName(QStringLiteral("GrillaEmpresas"));
        m_grilla->setModel(m_empresas);
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setAlternatingRowColors(true);
        m_grilla->verticalHeader()->hide();
        m_grilla->verticalHeader()->setDefaultSectionSize(20);
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        lg->addWidget(m_grilla);
        raiz->addWidget(grupo, 1);

        auto* botones = new QHBoxLayout;
        m_previsualizar = boton("BtnPrevisualizar", QStringLiteral("Previsualizar"), botones);
        botones->addStretch();
        m_imprimir = boton("BtnImprimir", QStringLiteral("&Imprimir [F7]"), botones);
        auto* salir = boton("BtnSalir", QStringLiteral("&Salir"), botones);
        raiz->addLayout(botones);

        // The class list without "every class".
        SetOfClasesEmpresas clases = ClasesEmpresasSistema;
        clases.excluir('*');
        CreaClasesEmpTMP(clases);
        auto* mClases = new QSqlQueryModel(this);
        AbrirClasesEmpTMP(mClases);
        while (mClases->canFetchMore())
            mClases->fetchMore();
        for (int f = 0; f < mClases->rowCount(); ++f) {
            const QSqlRecord r = mClases->record(f);
            const QString tipo = r.value(QStringLiteral("Tipo")).toString();
            if (!tipo.isEmpty() && tipo.at(0) != u'*')
                m_cmbClase->addItem(r.value(QStringLiteral("Nombre")).toString(), QVariant(tipo.at(0)));
        }
        m_cmbClase->setCurrentIndex(std::max(0, m_cmbClase->findData(QVariant(QChar(u'C')))));

        auto* categorias = new QSqlQueryModel(this);
        AbrirCategoriasEtiquetas(categorias);
        while (categorias->canFetchMore())
            categorias->fetchMore();
        for (int f = 0; f < categorias->rowCount(); ++f) {
            const QSqlRecord r = categorias->record(f);
            m_cmbCategoria->addItem(r.value(QStringLiteral("Categoria")).toString(), r.value(QStringLiteral("Id_Categoria")));
        }
        m_cmbCategoria->setCurrentIndex(std::max(0, m_cmbCategoria->findData(1)));

        // Printing belongs to the label forms; until they are there the button stays off.
        m_imprimir->setEnabled(GanchosEtiquetasEmpresas::cargaFormularioEtiqueta
            && GanchosEtiquetasEmpresas::imprimeEtiquetasEmpresas);

        connect(m_previsualizar, &QPushButton::clicked, this, [this] { previsualizar(); });
        connect(m_imprimir, &QPushButton::clicked, this, [this] { imprimir(); });
        connect(salir, &QPushButton::clicked, this, &QDialog::accept);
        resize(520, 460);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F7 && e->modifiers() == Qt::NoModifier) {
            if (m_imprimir->isEnabled())
                imprimir();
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

    void previsualizar()
    {
        const QChar clase = m_cmbClase->currentIndex() >= 0 ? m_cmbClase->currentData().toChar() : QChar(u'*');
        const int categoria = m_cmbCategoria->currentIndex() >= 0 ? m_cmbCategoria->currentData().toInt() : 0;
        AbrirEmpresasEtiquetas(m_empresas, clase, categoria, m_cmbOrden->currentIndex() == 1);
        while (m_empresas->canFetchMore())
            m_empresas->fetchMore();
        m_grilla->setColumnHidden(0, true);
        m_grilla->setColumnWidth(1, 100);
    }

    void imprimir()
    {
        QStringList ids;
        for (int f = 0; f < m_empresas->rowCount(); ++f)
            ids << m_empresas->record(f).value(QStringLiteral("Id_Empresa")).toString();
        m_empresas->clear();
        ImprimeEtiquetasDeEmpresas(ids.join(u','));
    }

    QComboBox* m_cmbClase;
    QComboBox* m_cmbCategoria;
    QComboBox* m_cmbOrden;
    QSqlQueryModel* m_empresas;
    QTableView* m_grilla;
    QPushButton* m_previsualizar;
    QPushButton* m_imprimir;
};

} // namespace

void AbrirEtiquetasEmpresas()
{
    auto* f = new TfrmEtiquetasEmpresas;
    CentrarEnVentanaPrincipal(f);
    EjecutarYLiberar(f, [](int) {});
}
