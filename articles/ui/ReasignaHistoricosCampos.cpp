/*
 * Builds what the history tools have in common: a field that resolves a code to an article or a
 * company, a dialog frame and a category list filler. In the field, a typed code and a search pick
 * both end in mostrar, which settles the record and the name before it calls alCambiar. In the
 * frame, the button and F2 both go through intentar, so enabling or disabling the button governs
 * the two.
 */
#include "ReasignaHistoricosCampos.h"

#include "ArticulosMuestra.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "Empresas.h"
#include "EmpresasMuestra.h"
#include "RubrosArticulos.h"
#include "qmkMensajes.h"
#include "qmkRConj.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

CampoRegistroHistorico::CampoRegistroHistorico(
    Clase clase, const QString& tituloBusqueda, QLabel* estado, QWidget* padre)
    : QWidget(padre)
    , m_clase(clase)
    , m_tituloBusqueda(tituloBusqueda)
    , m_estado(estado)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_codigo = new QLineEdit;
    // Articles get 20 characters because leer also accepts their extended code; companies have
    // just the one of up to 10.
    m_codigo->setMaxLength(clase == Clase::Articulo ? 20 : 10);
    m_codigo->setFixedWidth(150);
    m_buscar = new QPushButton(QStringLiteral("&Buscar"));
    m_buscar->setAutoDefault(false);
    m_nombre = new QLineEdit;
    m_nombre->setReadOnly(true);
    m_nombre->setFocusPolicy(Qt::NoFocus);
    m_nombre->setMinimumWidth(280);
    l->addWidget(m_codigo);
    l->addWidget(m_buscar);
    l->addWidget(m_nombre, 1);
    connect(m_codigo, &QLineEdit::editingFinished, this, [this] { leer(); });
    connect(m_buscar, &QPushButton::clicked, this, [this] { abrirBusqueda(); });
}

void CampoRegistroHistorico::leer()
{
    m_estado->clear();
    const QString texto = m_codigo->text().trimmed();
    // Enter and the later loss of focus each emit editingFinished; a code already resolved is not
    // read a second time.
    if (texto.isEmpty() || (m_encontrado && texto == m_leido))
        return;
    bool ok = false;
    if (m_clase == Clase::Articulo)
        ok = LeerArticulo(texto.size() > 10 ? LeerArtXCodigoExtenso : LeerArtXCodigo, texto, m_articulo);
    else
        ok = LeerEmpresa(LeerEmpXCodigo, texto, m_empresa);
    if (!ok) {
        m_estado->setText(
            (m_clase == Clase::Articulo ? QStringLiteral("El Artículo \"") : QStringLiteral("La Empresa \""))
            + texto + QStringLiteral("\" no existe"));
        mostrar(false);
        m_codigo->setFocus();
        return;
    }
    m_leido = texto;
    mostrar(true);
}

// The pick goes into a local record and is copied over only after OK with a non-zero id, so
// cancelling any step leaves the field as it was.
void CampoRegistroHistorico::abrirBusqueda()
{
    if (m_clase == Clase::Articulo) {
        QString rubrosIn;
        QString rango;
        if (AbrirRubrosDeArticulos(rubrosIn, rango) != mrOk)
            return;
        TRArticulo a;
        if (AbrirArticulosMuestra(ArtOrdXDescripcion, 2, rubrosIn, TSOBTiposArticulos {}, true, true, true, a)
                != mrOk
            || a.IdArticulo == 0)
            return;
        m_articulo = a;
        m_codigo->setText(a.Codigo);
    } else {
        TREmpresa e;
        if (AbrirEmpresasMuestra(m_tituloBusqueda, EmpOrdXCodigo, true, e, SetOfClasesEmpresas {}) != mrOk
            || e.IdEmpresa == 0)
            return;
        m_empresa = e;
        m_codigo->setText(e.Codigo);
    }
    // Remembers the picked code in the trimmed form leer compares, so leaving the box afterwards
    // does not read the record again.
    m_leido = m_codigo->text().trimmed();
    mostrar(true);
}

void CampoRegistroHistorico::mostrar(bool encontrado)
{
    m_encontrado = encontrado;
    // Both records are emptied on failure, so articulo() and empresa() do not go on answering an
    // earlier find, and the same code can be tried again.
    if (!encontrado) {
        LimpiaRArticulo(m_articulo);
        LimpiaREmpresa(m_empresa);
        m_leido.clear();
    }
    m_nombre->setText(!encontrado        ? QString()
            : m_clase == Clase::Articulo ? m_articulo.Descripcion
                                         : m_empresa.Nombre);
    // Called last, when the flag, the record and the name already agree, so the handler can query
    // the field.
    if (alCambiar)
        alCambiar();
}

DialogoHistoricos::DialogoHistoricos(const QString& nombre, const QString& titulo)
    : QDialog(PropietarioDialogo())
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    m_cuerpo = new QVBoxLayout;
    raiz->addLayout(m_cuerpo, 1);
    auto* pie = new QHBoxLayout;
    m_estado = new QLabel;
    m_estado->setFrameShape(QFrame::StyledPanel);
    m_estado->setMinimumWidth(260);
    m_aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"));
    // A focused auto-default button takes Enter as a click; with this off, Enter reaches
    // keyPressEvent and moves the focus on.
    for (QPushButton* b : { m_aceptar, cancelar })
        b->setAutoDefault(false);
    m_aceptar->setEnabled(false);
    pie->addWidget(m_estado, 1);
    pie->addWidget(m_aceptar);
    pie->addWidget(cancelar);
    raiz->addLayout(pie);
    connect(m_aceptar, &QPushButton::clicked, this, [this] { intentar(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void DialogoHistoricos::intentar()
{
    // F2 arrives here without passing through the button, so its enabled state has to be checked
    // by hand.
    if (!m_aceptar->isEnabled())
        return;
    // With no ejecutar set the dialog simply closes with OK; when ejecutar answers false it stays
    // open.
    if (!ejecutar || ejecutar())
        accept();
}

void DialogoHistoricos::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2:
        // The same change the button runs.
        intentar();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on (the screen's Enter-as-Tab), never closes.
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void LlenarRubros(QComboBox* combo)
{
    combo->clear();
    QSqlQueryModel* m = DtMod ? DtMod->MyQArticulosRubros() : nullptr;
    if (!m)
        return;
    // rowCount covers just the rows fetched so far, so all are fetched before the loop.
    while (m->canFetchMore())
        m->fetchMore();
    for (int i = 0; i < m->rowCount(); ++i) {
        const QSqlRecord r = m->record(i);
        combo->addItem(r.value(QStringLiteral("CodRubroSTR")).toString().trimmed(),
            r.value(QStringLiteral("CodRubro")).toInt());
    }
    combo->setMinimumWidth(280);
    // Adding the first item to an empty combo selects it, so the selection is removed after
    // filling, not before.
    combo->setCurrentIndex(-1);
}
