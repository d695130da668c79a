/*
 * Asks for the optional filters of a listing and writes the chosen ones into the caller's record.
 * The entry function clears the record, runs a modal dialog and lets the dialog copy its ticked
 * rows. Every row pairs a tick box with its controls: ticking enables them, and the copy reads the
 * ticks again, so an unticked row leaves its cleared field alone. The three company rows share one
 * selector record and one set of methods, while the other rows are filled from query models.
 */
#include "ComprobantesRptFiltrarPor.h"

#include "ClasesEmpresas.h"
#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "Empresas.h"
#include "EmpresasMuestra.h"
#include "qmkAppMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A ticked box with a company code, a search button and the company's name.
struct TSelectorEmpresa {
    QCheckBox* marca = nullptr;
    QLineEdit* codigo = nullptr;
    QToolButton* buscar = nullptr;
    QLabel* nombre = nullptr;
    // Title handed to the company picker.
    QString titulo;
    // Classes the row accepts; an empty set accepts a company of any class.
    SetOfClasesEmpresas clases;
    // Last accepted company, with IdEmpresa 0 while there is none. This record, not the text of
    // the code box, is what gets copied out.
    TREmpresa empresa;
};

// The constructor builds the rows, loads the lists and connects the signals last, because the
// handlers touch controls of all the rows.
class TFrmComprobantesListadosFiltrarPor : public DialogoBase {
public:
    TFrmComprobantesListadosFiltrarPor()
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmComprobantesListadosFiltrarPor"));
        setWindowTitle(QStringLiteral("Opciones de Busqueda"));
        auto* grupo = new QGroupBox(QStringLiteral("Filtros"), this);
        auto* g = new QGridLayout(grupo);
        m_cuerpo->insertWidget(0, grupo, 1);
        m_cuerpo->addLayout(m_filaBotones);

        int fila = 0;
        agregarEmpresa(m_empresa, g, fila++, "Empresa", QStringLiteral("Por Empresa"), QString(), {});
        agregarEmpresa(m_vendedor, g, fila++, "Vendedor", QStringLiteral("Por Vendedor"),
            QStringLiteral("Seleccione un Vendedor"), SetOfClasesEmpresas { 'V' });
        agregarEmpresa(m_transporte, g, fila++, "Transporte", QStringLiteral("Por Transporte"),
            QStringLiteral("Seleccione un Transporte"), SetOfClasesEmpresas { 'R' });

        // The row counter stays put here and moves on when the list is added, so the box and its
        // list share a grid row.
        m_chkPtosVta = marca(g, fila, "ChkPtosVta", QStringLiteral("Por Ptos.Vtas"));
        auto* ptos = new QVBoxLayout;
        m_lblPtosVta = new QLabel(QStringLiteral("Seleccione Puntos de Ventas"), grupo);
        ptos->addWidget(m_lblPtosVta);
        m_lstPtosVta = new QListWidget(grupo);
        m_lstPtosVta->setObjectName(QStringLiteral("LstPtosVta"));
        m_lstPtosVta->setMinimumHeight(110);
        ptos->addWidget(m_lstPtosVta);
        g->addLayout(ptos, fila++, 1, 1, 3);

        m_chkProvincia = marca(g, fila, "ChkProvincia", QStringLiteral("Por Provincia"));
        m_cmbProvincia = new QComboBox(grupo);
        m_cmbProvincia->setObjectName(QStringLiteral("CmbProvincia"));
        g->addWidget(m_cmbProvincia, fila++, 1, 1, 3);

        m_chkClase = marca(g, fila, "ChkClase", QStringLiteral("Por Clase Empresa"));
        m_cmbClase = new QComboBox(grupo);
        m_cmbClase->setObjectName(QStringLiteral("CmbClase"));
        g->addWidget(m_cmbClase, fila++, 1, 1, 3);
        g->setColumnStretch(3, 1);

        // Kept as a member because the list is filled from it again at each tick; the other two
        // models are read once, here.
        m_ptosVta = new QSqlQueryModel(this);
        AbrirPuntosDeVentasFiltroRpt(m_ptosVta);
        // QSqlQueryModel may load its rows in blocks, and rowCount() counts just the loaded ones.
        // Without this loop a long list could be cut short.
        while (m_ptosVta->canFetchMore())
            m_ptosVta->fetchMore();

        auto* provincias = new QSqlQueryModel(this);
        AbrirProvinciasFiltroRpt(provincias);
        while (provincias->canFetchMore())
            provincias->fetchMore();
        for (int f = 0; f < provincias->rowCount(); ++f) {
            const QSqlRecord r = provincias->record(f);
            m_cmbProvincia->addItem(r.value(QStringLiteral("CodyNomSTR")).toString(), r.value(QStringLiteral("Id_Provincia")));
        }

        // Every class letter is offered.
        SetOfClasesEmpresas todas;
        for (int c = 'A'; c <= 'Z'; ++c)
            todas.incluir(c);
        todas.incluir('*');
        CreaClasesEmpTMP(todas);
        auto* clases = new QSqlQueryModel(this);
        AbrirClasesEmpTMP(clases);
        while (clases->canFetchMore())
            clases->fetchMore();
        for (int f = 0; f < clases->rowCount(); ++f) {
            const QSqlRecord r = clases->record(f);
            const QString tipo = r.value(QStringLiteral("Tipo")).toString();
            // The item carries the first character of Tipo, which copiar reads back with toChar().
            // The test is needed because at(0) is not valid on an empty string.
            if (!tipo.isEmpty())
                m_cmbClase->addItem(r.value(QStringLiteral("Nombre")).toString(), QVariant(tipo.at(0)));
        }

        for (QCheckBox* c : { m_empresa.marca, m_vendedor.marca, m_transporte.marca, m_chkPtosVta, m_chkProvincia,
                 m_chkClase })
            connect(c, &QCheckBox::toggled, this, [this] { habilitar(); });
        // Filling at each tick means that unticking and ticking the box again discards the user's
        // earlier selection and starts with every row ticked.
        connect(m_chkPtosVta, &QCheckBox::toggled, this, [this](bool si) {
            if (si)
                llenarPtosVta();
        });
        // Connecting emits no toggled signal, so this call sets the starting state: the boxes are
        // unticked and their controls disabled.
        habilitar();
        resize(520, sizeHint().height());
        BotonesAlFinal(this);
    }

    // Copies the ticked filters into the record.
    void copiar(TFiltroRptComprobantes& f) const
    {
        // A ticked row with no accepted company copies a cleared record.
        if (m_empresa.marca->isChecked())
            f.Empresa = m_empresa.empresa;
        if (m_vendedor.marca->isChecked())
            f.Vendedor = m_vendedor.empresa;
        if (m_transporte.marca->isChecked())
            f.Transporte = m_transporte.empresa;
        if (m_chkPtosVta->isChecked()) {
            QStringList ids;
            for (int i = 0; i < m_lstPtosVta->count(); ++i)
                if (m_lstPtosVta->item(i)->checkState() == Qt::Checked)
                    ids << m_lstPtosVta->item(i)->data(Qt::UserRole).toString();
            // Ticking the rows with ids 3 and 7 gives "3,7". With no row ticked the field is left
            // as it was, rather than set to an empty list.
            if (!ids.isEmpty())
                f.IdsPtoVtaIN = ids.join(u',');
        }
        // currentIndex() is -1 when the combo holds no items, and then there is nothing to copy.
        if (m_chkProvincia->isChecked() && m_cmbProvincia->currentIndex() >= 0)
            f.CodProvincia = quint16(m_cmbProvincia->currentData().toUInt());
        if (m_chkClase->isChecked() && m_cmbClase->currentIndex() >= 0)
            f.ClaseEmpresa = m_cmbClase->currentData().toChar();
    }

private:
    QCheckBox* marca(QGridLayout* g, int fila, const char* nombre, const QString& texto)
    {
        auto* c = new QCheckBox(texto, g->parentWidget());
        c->setObjectName(QLatin1String(nombre));
        // Top alignment keeps the box level with the first line of a tall neighbour such as the
        // list.
        g->addWidget(c, fila, 0, Qt::AlignTop);
        return c;
    }

    // Builds one company row and ties it to its selector. Object names come from a prefix and the
    // row's name, so "Vendedor" gives ChkVendedor, EdtVendedor, BtnVendedor and LblVendedor.
    void agregarEmpresa(TSelectorEmpresa& s, QGridLayout* g, int fila, const char* nombre, const QString& texto,
        const QString& titulo, const SetOfClasesEmpresas& clases)
    {
        LimpiaREmpresa(s.empresa);
        s.titulo = titulo;
        s.clases = clases;
        s.marca = marca(g, fila, (QByteArray("Chk") + nombre).constData(), texto);
        s.codigo = new QLineEdit(g->parentWidget());
        s.codigo->setObjectName(QLatin1String(QByteArray("Edt") + nombre));
        s.codigo->setMaxLength(10);
        s.codigo->setFixedWidth(90);
        g->addWidget(s.codigo, fila, 1);
        s.buscar = new QToolButton(g->parentWidget());
        s.buscar->setObjectName(QLatin1String(QByteArray("Btn") + nombre));
        s.buscar->setText(QStringLiteral("..."));
        g->addWidget(s.buscar, fila, 2);
        s.nombre = new QLabel(g->parentWidget());
        s.nombre->setObjectName(QLatin1String(QByteArray("Lbl") + nombre));
        s.nombre->setMinimumWidth(220);
        g->addWidget(s.nombre, fila, 3);
        // The lambdas keep this address, so the selector has to be a member of the dialog; a local
        // one would be gone when the signals arrive.
        TSelectorEmpresa* p = &s;
        connect(s.codigo, &QLineEdit::editingFinished, this, [this, p] { leerCodigo(*p); });
        connect(s.buscar, &QToolButton::clicked, this, [this, p] { buscar(*p); });
    }

    void mostrar(TSelectorEmpresa& s)
    {
        s.codigo->setText(s.empresa.Codigo);
        s.nombre->setText(s.empresa.IdEmpresa ? s.empresa.Nombre : QString());
    }

    // Turns the typed code into a company. On failure the record and the name are cleared but the
    // text stays, so the user sees a code without a name beside it.
    void leerCodigo(TSelectorEmpresa& s)
    {
        const QString codigo = s.codigo->text().trimmed();
        // Skips the lookup when the text still matches the accepted company, or when both are
        // empty. A code that failed before is looked up again, because its record has no id.
        if (codigo == s.empresa.Codigo && (s.empresa.IdEmpresa || codigo.isEmpty()))
            return;
        TREmpresa e;
        // A company of another class than the box asks for is not taken.
        if (!codigo.isEmpty() && LeerEmpresa(LeerEmpXCodigo, codigo, e)
            && (ConjuntoCantidad(s.clases) == 0 || s.clases.contiene(e.Clase.unicode())))
            s.empresa = e;
        else
            LimpiaREmpresa(s.empresa);
        s.nombre->setText(s.empresa.IdEmpresa ? s.empresa.Nombre : QString());
    }

    void buscar(TSelectorEmpresa& s)
    {
        // The picker works on a copy, so cancelling it, or accepting without a company, keeps the
        // earlier choice.
        TREmpresa e = s.empresa;
        if (AbrirEmpresasMuestra(s.titulo, EmpOrdXCodigo, false, e, s.clases) == mrOk && e.IdEmpresa) {
            s.empresa = e;
            mostrar(s);
        }
    }

    // Every point of sale, all ticked.
    void llenarPtosVta()
    {
        m_lstPtosVta->clear();
        for (int f = 0; f < m_ptosVta->rowCount(); ++f) {
            const QSqlRecord r = m_ptosVta->record(f);
            auto* item = new QListWidgetItem(r.value(QStringLiteral("NroYDesc")).toString(), m_lstPtosVta);
            item->setData(Qt::UserRole, r.value(QStringLiteral("Id_PtoVta")));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }

    // Only enables and disables; codes, names and selections survive unticking and are back in use
    // when the box is ticked again.
    void habilitar()
    {
        for (TSelectorEmpresa* s : { &m_empresa, &m_vendedor, &m_transporte }) {
            const bool si = s->marca->isChecked();
            s->codigo->setEnabled(si);
            s->buscar->setEnabled(si);
        }
        m_lstPtosVta->setEnabled(m_chkPtosVta->isChecked());
        m_lblPtosVta->setEnabled(m_chkPtosVta->isChecked());
        m_cmbProvincia->setEnabled(m_chkProvincia->isChecked());
        m_cmbClase->setEnabled(m_chkClase->isChecked());
    }

    TSelectorEmpresa m_empresa;
    TSelectorEmpresa m_vendedor;
    TSelectorEmpresa m_transporte;
    QCheckBox* m_chkPtosVta;
    QLabel* m_lblPtosVta;
    QListWidget* m_lstPtosVta;
    QCheckBox* m_chkProvincia;
    QComboBox* m_cmbProvincia;
    QCheckBox* m_chkClase;
    QComboBox* m_cmbClase;
    QSqlQueryModel* m_ptosVta;
};

} // namespace

int AbrirComprobantesRptFiltrarPor(TFiltroRptComprobantes& Filtro)
{
    // Needed because copiar never resets a field: without it, filters from an earlier use of the
    // record would remain for the unticked rows.
    LimpiaFiltroRptComprobantes(Filtro);
    // A local, so it stays in place for the whole modal run.
    GuardaEnterComoTab enterComoTab(true);
    auto* dlg = new TFrmComprobantesListadosFiltrarPor;
    CentrarEnVentanaPrincipal(dlg);
    // The widgets are read inside the callback, not after the call, because the dialog is handed
    // over here. The result code is ignored by the copy and goes back to the caller.
    return EjecutarYLiberar(dlg, [&](int) { dlg->copiar(Filtro); });
}
