/*
 * Lets the user rename one category or switch it on or off in a small modal dialog.
 * AbrirArticulosRubrosABM() turns the text code into a number, reads the category and hands its
 * values to the form, which keeps them as originals. Accepting, by button or F2, goes through
 * grabar(), which compares the fields with those originals before it writes and closes.
 */
#include "ArticulosRubrosABM.h"

#include "ArticulosRubros.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class TFrmArticulosRubrosABM : public QDialog {
public:
    TFrmArticulosRubrosABM(int codigo, const QString& nombre, bool activo)
        : m_codigo(codigo)
        , m_nombreOriginal(nombre)
        , m_activoOriginal(activo)
        , m_nombre(new QLineEdit(nombre, this))
        , m_activo(new QCheckBox(QStringLiteral("Activo"), this))
    {
        setObjectName(QStringLiteral("FrmArticulosRubrosABM"));
        setWindowTitle(QStringLiteral("ABM Rubros De Artículos"));
        auto* cod = new QLabel(QString::number(codigo), this);
        cod->setObjectName(QStringLiteral("LblCodRubro"));
        QFont negrita = cod->font();
        negrita.setBold(true);
        cod->setFont(negrita);
        m_nombre->setObjectName(QStringLiteral("EdtNombre"));
        m_nombre->setMaxLength(30);
        m_activo->setObjectName(QStringLiteral("ChkActivo"));
        m_activo->setChecked(activo);
        auto* campos = new QFormLayout;
        campos->addRow(QStringLiteral("Rubro :"), cod);
        campos->addRow(QStringLiteral("Descripción :"), m_nombre);
        campos->addRow(QString(), m_activo);
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        aceptar->setDefault(true);
        cancelar->setAutoDefault(false);
        auto* botones = new QHBoxLayout;
        botones->addStretch(1);
        botones->addWidget(aceptar);
        botones->addWidget(cancelar);
        auto* principal = new QVBoxLayout(this);
        principal->addLayout(campos);
        principal->addLayout(botones);
        connect(aceptar, &QPushButton::clicked, this, [this] { grabar(); });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        m_nombre->setFocus();
        resize(380, 140);
    }

protected:
    // F2 is used up here; other keys go on to QDialog, which keeps Esc as cancel.
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F2) {
            grabar();
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    // Skips the write when name and state equal the originals, so accepting an untouched form
    // still ends in mrOk. When GrabaRubro() fails the form stays open with what was typed. The
    // name is compared untrimmed: "Pan" against "Pan " counts as a change.
    void grabar()
    {
        if ((m_nombre->text() != m_nombreOriginal || m_activo->isChecked() != m_activoOriginal)
            && !GrabaRubro(m_codigo, m_nombre->text(), m_activo->isChecked()))
            return;
        accept();
    }

    int m_codigo;
    QString m_nombreOriginal;
    bool m_activoOriginal;
    QLineEdit* m_nombre;
    QCheckBox* m_activo;
};

} // namespace

int AbrirArticulosRubrosABM(const QString& CodRubro)
{
    bool ok = false;
    // toInt() leaves ok false for text such as "12a", so a code that is not a whole number gives 0
    // just like an empty one.
    const int codigo = CodRubro.trimmed().toInt(&ok);
    if (CodRubro.trimmed().isEmpty() || !ok)
        return 0;
    QString nombre;
    bool activo = false;
    // A category that can't be read gives mrCancel, so a caller testing for mrOk treats it like a
    // cancelled edit.
    if (!LeerRubro(codigo, nombre, activo))
        return mrCancel;
    GuardaEnterComoTab enterComoTab(false);
    TFrmArticulosRubrosABM form(codigo, nombre, activo);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
