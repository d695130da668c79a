/*
 * Runs the dialog that previews and generates a stock count for a warehouse, and lays out the
 * printed sheet of a generated count. The chosen warehouse id goes into the preview, the preview's
 * rows are read back into the grid, and its result decides whether a count can be generated.
 * Generating works on m_inv, whose document id then serves both the first print and a reprint. The
 * sheet is built from that id by a detail query, not from the preview rows, so it can also be
 * printed from outside the dialog.
 */
#include "InventariosABM.h"

#include "BotonLogistica.h"
#include "ConsultaSQL.h"
#include "DepositosABM.h"
#include "Depositos.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModComprobantesConsultas.h"
#include "Inventarios.h"
#include "Registros.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kPropietario = QStringLiteral("FrmInventariosABM");

// The buttons carry the order of the work: preview, then generate, then print. m_idDep and the
// text of m_deposito change together, and 0 stands for no warehouse assigned.
class TFrmInventariosABM : public QDialog {
public:
    TFrmInventariosABM()
        : QDialog(PropietarioDialogo(), Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint)
    {
        setObjectName(QStringLiteral("FrmInventariosABM"));
        setWindowTitle(QStringLiteral("Generar Inventarios"));
        resize(760, 520);
        auto* raiz = new QVBoxLayout(this);
        auto* arriba = new QHBoxLayout;
        arriba->addWidget(new QLabel(QStringLiteral("Deposito :"), this));
        m_deposito = new QLineEdit(QStringLiteral("Sin deposito asignado"), this);
        m_deposito->setObjectName(QStringLiteral("cxTxtDeposito"));
        m_deposito->setReadOnly(true);
        arriba->addWidget(m_deposito, 1);
        auto* elegir = new QToolButton(this);
        elegir->setObjectName(QStringLiteral("BtnDeposito"));
        elegir->setText(QStringLiteral("..."));
        arriba->addWidget(elegir);
        arriba->addWidget(new QLabel(QStringLiteral("Responsable :"), this));
        auto* responsable = new QLineEdit(UsuarioActivo.Nombre, this);
        responsable->setObjectName(QStringLiteral("TxtResponsable"));
        responsable->setReadOnly(true);
        arriba->addWidget(responsable, 1);
        raiz->addLayout(arriba);
        auto* grupo = new QGroupBox(QStringLiteral("Inventario previsualizo"), this);
        auto* lg = new QVBoxLayout(grupo);
        m_grilla = new QTableView(grupo);
        m_grilla->setObjectName(QStringLiteral("GrdInventario"));
        lg->addWidget(m_grilla, 1);
        m_vacio = new QLabel(QStringLiteral("Sin Artículos"), grupo);
        m_vacio->setAlignment(Qt::AlignCenter);
        lg->addWidget(m_vacio);
        raiz->addWidget(grupo, 1);
        auto* pie = new QHBoxLayout;
        auto boton = [&](const QString& t, const char* n) { return AgregarBoton(this, pie, t, n); };
        auto* previsualizar = boton(QStringLiteral("Previsualizar Actualización"), "BtnPrevisualizar");
        m_generar = boton(QStringLiteral("Generar Inventario"), "BtnGenerar");
        // Stays off until a preview returns a count above 0, since generating before that would
        // have no rows behind it.
        m_generar->setEnabled(false);
        m_imprimir = boton(QStringLiteral("&Imprimir"), "BtnImprimir");
        m_imprimir->setEnabled(false);
        pie->addStretch(1);
        auto* salir = boton(QStringLiteral("Salir"), "BtnSalir");
        salir->setDefault(true);
        raiz->addLayout(pie);
        m_q = new QSqlQueryModel(this);

        connect(elegir, &QToolButton::clicked, this, [this] {
            int id = 0;
            // Leaving the picker without a choice is not neutral: it falls to the else branch,
            // which drops the warehouse chosen earlier and sets m_idDep back to 0.
            if (AbrirDepositosABM(QStringLiteral("Seleccione el deposito"), false, id) == mrOk && id != 0) {
                m_idDep = id;
                QString codigo, nombre;
                GetCodigoNombreDeposito(id, codigo, nombre);
                m_deposito->setText(codigo + QStringLiteral(" - ") + nombre);
            } else {
                m_idDep = 0;
                m_deposito->setText(QStringLiteral("Sin deposito asignado"));
            }
        });
        connect(previsualizar, &QPushButton::clicked, this, [this] {
            const int n = PrevisualizarInventario(m_idDep);
            abrir();
            // Both conditions count: a preview of 12 rows opens the button while m_inv has no id,
            // but once the document exists a new preview keeps it closed, so one dialog does not
            // generate the same inventory twice.
            m_generar->setEnabled(n > 0 && m_inv.IdComprobante == 0);
        });
        connect(m_generar, &QPushButton::clicked, this, [this] {
            const bool ok = GenerarInventario(m_inv);
            m_imprimir->setEnabled(ok);
            // The two buttons swap on success. After a failure generate stays enabled, so the user
            // can try again without another preview.
            m_generar->setEnabled(!ok);
            if (ok)
                ImprimirInventario(m_inv.IdComprobante);
        });
        connect(m_imprimir, &QPushButton::clicked, this, [this] { ImprimirInventario(m_inv.IdComprobante); });
        connect(salir, &QPushButton::clicked, this, &QDialog::accept);
    }
    ~TFrmInventariosABM() override { LiberarGrilla(m_grilla); }

private:
    void abrir()
    {
        AbrirModeloConValores(m_q, SqlInventTMP(), {}, kPropietario, QStringLiteral("MyQInv"));
        // The grid is registered after the first opening, when the model has its columns, and once
        // only; later previews reuse the same companion.
        if (!m_companion)
            m_companion = RegistrarGrilla(m_grilla, false, m_q);
        const QSqlRecord r = m_q->record();
        // Columns are chosen by field name, so the order of fields in the query does not matter.
        // Renaming one of these four in the query would hide it here.
        for (int c = 0; c < r.count(); ++c) {
            const QString campo = r.fieldName(c);
            m_grilla->setColumnHidden(c, !(campo == QLatin1String("Codigo") || campo == QLatin1String("Descripcion")
                                             || campo == QLatin1String("Rubro") || campo == QLatin1String("Stock")));
        }
        m_grilla->resizeColumnsToContents();
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        m_vacio->setVisible(m_q->rowCount() == 0);
    }

    int m_idDep = 0;
    TRComprobante m_inv;
    QLineEdit* m_deposito;
    QTableView* m_grilla;
    QLabel* m_vacio;
    QPushButton* m_generar;
    QPushButton* m_imprimir;
    QSqlQueryModel* m_q;
    // Null until the first preview, which is how abrir() knows that the grid is not yet
    // registered.
    TqmkDBGrids* m_companion = nullptr;
};

} // namespace

TReporteCompuesto ComponerInventario(int idComprobante)
{
    TReporte r;
    r.titulo = QStringLiteral("Inventario");
    EncabezadoReporte(r);
    // The band holds two lines: the title from 0 to 20 and the person responsible from 22 to 36,
    // inside the height of 40.
    r.bandaTitulo.alto = 40;
    r.bandaTitulo.Agregar(Etiqueta({ 0, 0, 720, 20 }, TituloInventario(idComprobante), Qt::AlignCenter)
                              .Nombre(QStringLiteral("Titulo"))
                              .Negrita());
    r.bandaTitulo.Agregar(Etiqueta({ 0, 22, 720, 14 }, QStringLiteral("Responsable : ") + GetUsuarioComprobante(idComprobante))
                              .Nombre(QStringLiteral("Responsable")));
    QFont negrita = r.fuente;
    negrita.setBold(true);
    AgregarColumnas(r,
        { { QStringLiteral("Codigo"), QStringLiteral("CodigoArt"), 90 },
            { QStringLiteral("Descripción"), QStringLiteral("DescArt"), 420 },
            { QStringLiteral("Rubro"), QStringLiteral("Rubro"), 60, TFormatoCampo::Entero, Qt::AlignRight | Qt::AlignVCenter },
            { QStringLiteral("Stock"), QStringLiteral("Stock"), 90, TFormatoCampo::Importe, Qt::AlignRight | Qt::AlignVCenter } },
        negrita);
    ConsultaSQL q(kPropietario, QStringLiteral("QRStock"));
    q.ejecutar(SqlInventarioDetalle(idComprobante));
    // The row source is made from q's query, so q is kept in scope until the report has been
    // composed.
    auto fuente = FuenteDeQuery(q.query());
    return ComponerReporte(r, *fuente);
}

void ImprimirInventario(int idComprobante)
{
    // An id of 0 means that no document was generated, and composing would query for a document
    // that does not exist.
    if (idComprobante == 0)
        return;
    PrevisualizarReporte(ComponerInventario(idComprobante));
}

int AbrirInventariosABM()
{
    // The guard is a local object, so its effect lasts for the whole run of the dialog and ends on
    // return.
    const GuardaEnterComoTab enter(true);
    auto* f = new TFrmInventariosABM;
    CentrarEnVentanaPrincipal(f);
    return EjecutarYLiberar(f, [](int) {});
}
