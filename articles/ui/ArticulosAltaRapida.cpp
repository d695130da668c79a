/*
 * A small modal form creates an article from a template record, asking only for a code and a
 * description. The code is typed or proposed by sugerir, and verificarCodigo must find it free
 * before the description and Aceptar are enabled. aceptar saves a copy of the template and keeps
 * it in Art once written. AbrirArticulosAltaRapida then hands that record to the caller, whose own
 * record stays untouched on any other outcome.
 */
#include "ArticulosAltaRapida.h"

#include "Acciones.h"
#include "Codificacion.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class TFrmArticulosAltaRapida : public QDialog {
public:
    TFrmArticulosAltaRapida(const QString& titulo, const TRArticulo& art)
        : Art(art)
        , m_codigo(new QLineEdit(this))
        , m_confirmar(new QPushButton(QStringLiteral("OK"), this))
        , m_sugerir(new QPushButton(QStringLiteral("&Sugerir Código"), this))
        , m_descripcion(new QLineEdit(this))
        , m_estado(new QLabel(this))
        , m_aceptar(new QPushButton(QStringLiteral("&Aceptar [F2]"), this))
        , m_cancelar(new QPushButton(QStringLiteral("&Cancelar"), this))
    {
        setObjectName(QStringLiteral("FrmArticulosAltaRapida"));
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ingrese Nuevo Código Artículo") : titulo);
        m_codigo->setObjectName(QStringLiteral("EdtCodigo"));
        m_codigo->setMaxLength(20);
        m_confirmar->setObjectName(QStringLiteral("BtnConfirmar"));
        m_confirmar->setToolTip(QStringLiteral("Verificar el código"));
        m_confirmar->setFixedWidth(m_confirmar->fontMetrics().horizontalAdvance(QStringLiteral("OK")) + 24);
        m_sugerir->setObjectName(QStringLiteral("BtnSugerir"));
        m_descripcion->setObjectName(QStringLiteral("EdtDescripcion"));
        m_descripcion->setMaxLength(120);
        // Stays disabled until a code has passed verificarCodigo, as does Aceptar.
        m_descripcion->setEnabled(false);
        m_estado->setObjectName(QStringLiteral("LblEstado"));
        m_estado->setMinimumHeight(m_estado->fontMetrics().height() + 6);
        m_estado->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
        m_aceptar->setObjectName(QStringLiteral("BtnAceptar"));
        m_aceptar->setEnabled(false);
        // Without this, Enter in one of the edits could press a button, since QDialog makes its
        // buttons auto-default.
        for (QPushButton* b : { m_confirmar, m_sugerir, m_aceptar, m_cancelar })
            b->setAutoDefault(false);

        auto* campos = new QGridLayout;
        auto* etiquetaCodigo = new QLabel(QStringLiteral("Nuevo Código :"), this);
        etiquetaCodigo->setBuddy(m_codigo);
        auto* etiquetaDescripcion = new QLabel(QStringLiteral("Descripción :"), this);
        etiquetaDescripcion->setBuddy(m_descripcion);
        auto* filaCodigo = new QHBoxLayout;
        filaCodigo->addWidget(m_codigo, 1);
        filaCodigo->addWidget(m_confirmar);
        filaCodigo->addWidget(m_sugerir);
        campos->addWidget(etiquetaCodigo, 0, 0);
        campos->addLayout(filaCodigo, 0, 1);
        campos->addWidget(etiquetaDescripcion, 1, 0);
        campos->addWidget(m_descripcion, 1, 1);
        auto* botones = new QHBoxLayout;
        botones->addStretch(1);
        botones->addWidget(m_aceptar);
        botones->addWidget(m_cancelar);
        auto* principal = new QVBoxLayout(this);
        principal->addLayout(campos);
        principal->addWidget(m_estado);
        principal->addStretch(1);
        principal->addLayout(botones);
        setTabOrder(m_codigo, m_confirmar);
        setTabOrder(m_confirmar, m_sugerir);
        setTabOrder(m_sugerir, m_descripcion);
        setTabOrder(m_descripcion, m_aceptar);
        setTabOrder(m_aceptar, m_cancelar);

        // DtMod is a pointer and is tested before the branch setting is read; without it the edits
        // keep the case as typed.
        if (DtMod && DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula")))
            EditsEnMayusculas(this);
        connect(m_codigo, &QLineEdit::textEdited, m_codigo, [this](const QString& t) {
            // setText moves the cursor to the end, so the position is put back: typing b between A
            // and C gives "ABC" with the cursor still after the B. textEdited fires only for user
            // input, so this setText does not call the lambda again.
            const int cursor = m_codigo->cursorPosition();
            m_codigo->setText(t.toUpper());
            m_codigo->setCursorPosition(cursor);
        });
        // The check also runs when the edit is left or Enter is pressed, so the OK button is not
        // the only way to it.
        connect(m_codigo, &QLineEdit::editingFinished, this, [this] { verificarCodigo(); });
        connect(m_confirmar, &QPushButton::clicked, this, [this] { verificarCodigo(); });
        connect(m_sugerir, &QPushButton::clicked, this, [this] { sugerir(); });
        connect(m_aceptar, &QPushButton::clicked, this, [this] { aceptar(); });
        connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
        m_codigo->setFocus();
        resize(560, 170);
    }

    // Holds the template until the save succeeds, then the new article. It is public so that the
    // entry function can read it after exec.
    TRArticulo Art;
    // The code in the edit was proposed by the codification.
    bool SugNuevoCod = false;
    // The article set the proposal is asked for.
    const quint8 IdConjuntoArt = 0;

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F2) {
            if (m_aceptar->isEnabled())
                aceptar();
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    // Reached from the check and also from the save, when the code turns out to be taken. It drops
    // the mark of a proposed code and blocks Aceptar until another code passes the check.
    void mostrarExistente(const QString& codigo)
    {
        SugNuevoCod = false;
        m_aceptar->setEnabled(false);
        m_descripcion->clear();
        m_estado->setText(QStringLiteral("El Artículo \"") + codigo + QStringLiteral("\" ya existe"));
        m_codigo->setFocus();
    }

    void verificarCodigo()
    {
        m_estado->clear();
        const QString codigo = m_codigo->text();
        // An empty code is neither checked nor reported here, so the form can be left or cancelled
        // without a message. aceptar is the one that demands a code.
        if (codigo.isEmpty())
            return;
        TRArticulo existente;
        if (LeerArticulo(LeerArtXCodigo, codigo, existente)) {
            mostrarExistente(codigo);
            return;
        }
        m_aceptar->setEnabled(true);
        m_descripcion->setEnabled(true);
        // The OK button has done its work once a code is free. Later changes to the code are still
        // checked when the edit is left.
        m_confirmar->hide();
        m_descripcion->setFocus();
    }

    void sugerir()
    {
        QString codigo;
        SugNuevoCod = GetProxCodigoAutomatico(kObjetoArticulos, IdConjuntoArt, codigo);
        // With no code proposed, whatever the user had typed remains.
        if (codigo.isEmpty())
            return;
        m_codigo->setText(codigo);
        // The focus goes to the code so that leaving the edit runs verificarCodigo on the
        // proposal; setText alone does not trigger it.
        m_codigo->setFocus();
    }

    void aceptar()
    {
        const QString codigo = m_codigo->text();
        if (codigo.isEmpty()) {
            MsjError(QStringLiteral("Debe asignar un Código"));
            m_codigo->setFocus();
            return;
        }
        if (m_descripcion->text().isEmpty()) {
            MsjError(QStringLiteral("Debe asignar una Descripción"));
            m_descripcion->setFocus();
            return;
        }
        // The write works on a copy, so Art keeps the template if it does not succeed.
        TRArticulo nuevo = Art;
        // The code is judged again at saving, since it may have been taken after the check. That
        // case keeps the form open for another code, a failure closes it as cancelled, and only
        // Grabado goes on.
        switch (GrabaArticuloAltaRapida(nuevo, codigo, m_descripcion->text(), SugNuevoCod, IdConjuntoArt)) {
        case TAltaRapida::CodigoExistente:
            mostrarExistente(codigo);
            return;
        case TAltaRapida::Fallo:
            reject();
            return;
        case TAltaRapida::Grabado:
            break;
        }
        Art = nuevo;
        // Asked after the commit: no question inside the write.
        if (UsaContabilidad() && GanchosCodificacion::imputarCuentaNuevoArticulo)
            GanchosCodificacion::imputarCuentaNuevoArticulo(Art);
        accept();
    }

    QLineEdit* m_codigo;
    QPushButton* m_confirmar;
    QPushButton* m_sugerir;
    QLineEdit* m_descripcion;
    QLabel* m_estado;
    QPushButton* m_aceptar;
    QPushButton* m_cancelar;
};

} // namespace

int AbrirArticulosAltaRapida(const QString& Titulo, TRArticulo& Art)
{
    GuardaEnterComoTab enterComoTab(true);
    TFrmArticulosAltaRapida form(Titulo, Art);
    if (form.exec() != QDialog::Accepted)
        return mrCancel;
    // Copied only after acceptance, while the form still exists.
    Art = form.Art;
    return mrOk;
}
