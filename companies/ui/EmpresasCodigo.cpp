#include "EmpresasCodigo.h"

#include "ClasesEmpresas.h"
#include "DlgComun.h"
#include "Empresas.h"
#include "EmpresasBusqueda.h"
#include "EmpresasMuestra.h"
#include "qmkAppMessage.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTimer>

namespace GanchosEmpresasCodigo {
std::function<void(const TREmpresa& e)> mostrarMensajesEmpresa;
} // namespace GanchosEmpresasCodigo

namespace {

const QString kTitulo = QStringLiteral("Ingrese Código de Empresa");

class TFrmEmpresasCodigo : public DialogoBase {
public:
    TFrmEmpresasCodigo(const SetOfClasesEmpresas& clases, bool cambiarClase)
        : DialogoBase(PropietarioDialogo(), false)
        , m_clases(clases)
        , m_cambiarClase(cambiarClase)
        , m_codigo(new QLineEdit(this))
        , m_nombre(new QComboBox(this))
        , m_nombres(new QSqlQueryModel(this))
        , m_buscar(new QPushButton(QStringLiteral("&Buscar [F3]"), this))
        , m_barra(new QStatusBar(this))
    {
        setWindowTitle(kTitulo);
        m_codigo->setObjectName(QStringLiteral("JvEditCod"));
        m_codigo->setMaxLength(10);
        m_nombre->setObjectName(QStringLiteral("cxDBLkpCboBxNombre"));
        m_nombre->setEditable(true);
        m_nombre->setInsertPolicy(QComboBox::NoInsert);
        m_nombre->setMinimumWidth(320);
        m_buscar->setAutoDefault(false);
        auto* campos = new QFormLayout;
        campos->addRow(QStringLiteral("Código :"), m_codigo);
        campos->addRow(QStringLiteral("Nombre :"), m_nombre);
        m_cuerpo->addLayout(campos);
        m_filaBotones->insertWidget(0, m_buscar);
        m_cuerpo->addLayout(m_filaBotones);
        m_cuerpo->addWidget(m_barra);
        m_barra->setSizeGripEnabled(false);
        botonAceptar()->setEnabled(false);
        botonAceptar()->setDefault(true);

        AbrirNombresEmpresas(m_nombres, m_clases);
        while (m_nombres->canFetchMore())
            m_nombres->fetchMore();
        m_nombre->setModel(m_nombres);
        m_nombre->setModelColumn(1);
        m_nombre->completer()->setCompletionMode(QCompleter::PopupCompletion);
        m_nombre->completer()->setFilterMode(Qt::MatchContains);
        m_nombre->setCurrentIndex(-1);

        connect(m_codigo, &QLineEdit::textEdited, m_codigo, [this](const QString& t) {
            const int cursor = m_codigo->cursorPosition();
            m_codigo->setText(t.toUpper());
            m_codigo->setCursorPosition(cursor);
        });
        connect(m_codigo, &QLineEdit::editingFinished, this, [this] { validarCodigo(); });
        // Enter in the code validates it and moves on to OK; a second Enter accepts.
        m_codigo->installEventFilter(this);
        connect(m_nombre, qOverload<int>(&QComboBox::activated), this, [this](int fila) {
            TREmpresa e;
            if (LeerEmpresa(LeerEmpXId, m_nombres->record(fila).value(QStringLiteral("Id_Emp")), e))
                elegir(e);
        });
        connect(m_buscar, &QPushButton::clicked, this, [this] { buscar(); });
    }

    TREmpresa Emp;

    void abrirEn(const TREmpresa& e)
    {
        Emp = e;
        botonAceptar()->setEnabled(true);
        m_codigo->setText(e.Codigo);
        mostrarNombre(e);
        QTimer::singleShot(0, botonAceptar(), [this] { botonAceptar()->setFocus(); });
    }

protected:
    bool validar() override { return botonAceptar()->isEnabled() && Emp.IdEmpresa != 0; }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == m_codigo && evento->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(evento)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                validarCodigo();
                return true;
            }
        }
        return DialogoBase::eventFilter(objeto, evento);
    }

    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F3) {
            buscar();
            return;
        }
        DialogoBase::keyPressEvent(evento);
    }

private:
    bool permitida(const TREmpresa& e) const
    {
        return EsTodasLasClases(m_clases) || m_clases.contiene(e.Clase.unicode());
    }

    void mostrarNombre(const TREmpresa& e)
    {
        int fila = -1;
        for (int f = 0; f < m_nombres->rowCount(); ++f)
            if (m_nombres->record(f).value(QStringLiteral("Id_Emp")).toInt() == e.IdEmpresa) {
                fila = f;
                break;
            }
        m_nombre->setCurrentIndex(fila);
        // A company outside the list (an empty name) still shows what it is called.
        if (fila < 0)
            m_nombre->setEditText(e.Nombre.left(40));
    }

    void elegir(const TREmpresa& e)
    {
        Emp = e;
        m_codigo->setText(e.Codigo);
        mostrarNombre(e);
        botonAceptar()->setEnabled(true);
        botonAceptar()->setFocus();
    }

    void validarCodigo()
    {
        m_barra->clearMessage();
        const QString codigo = m_codigo->text().trimmed();
        if (codigo.isEmpty())
            return;
        TREmpresa e;
        if (!LeerEmpresa(LeerEmpXCodigo, codigo, e) || !permitida(e)) {
            botonAceptar()->setEnabled(false);
            Emp = TREmpresa();
            m_barra->showMessage(
                QStringLiteral("La Empresa \"") + codigo + QStringLiteral("\" no se encuentra disponible"));
            return;
        }
        elegir(e);
    }

    void buscar()
    {
        TREmpresa e;
        if (AbrirEmpresasMuestra(windowTitle(), EmpOrdXNombre, m_cambiarClase, e, m_clases) == mrOk
            && e.IdEmpresa != 0)
            elegir(e);
    }

    SetOfClasesEmpresas m_clases;
    bool m_cambiarClase;
    QLineEdit* m_codigo;
    QComboBox* m_nombre;
    QSqlQueryModel* m_nombres;
    QPushButton* m_buscar;
    QStatusBar* m_barra;
};

} // namespace

int AbrirEmpresasCodigo(
    const QString& Titulo, TREmpresa& E, bool CambiarClase, const SetOfClasesEmpresas& Clases)
{
    GuardaEnterComoTab enterComoTab(false);
    auto* form = new TFrmEmpresasCodigo(Clases, CambiarClase);
    if (!Titulo.isEmpty())
        form->setWindowTitle(Titulo);
    if (E.IdEmpresa != 0)
        form->abrirEn(E);
    return EjecutarYLiberar(form, [&](int resultado) {
        if (resultado != mrOk)
            return;
        E = form->Emp;
        if (GanchosEmpresasCodigo::mostrarMensajesEmpresa)
            GanchosEmpresasCodigo::mostrarMensajesEmpresa(E);
    });
}
