/*
 * A modal dialog with three line edits is filled from the stored texts and writes them back on
 * accept. AbrirArticulosABMDescripcionAdicional reads the article first, so the form is built only
 * for one that was found. It then maps the dialog result to mrOk or mrCancel. grabar closes the
 * form only when the write succeeds.
 */
#include "ArticulosABMDescripcionAdicional.h"

#include "ArticulosMensajes.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class TFrmArticulosABMDescripcionAdicional : public QDialog {
public:
    TFrmArticulosABMDescripcionAdicional(int idArticulo, const QString& codigo, const QStringList& lineas)
        : m_idArticulo(idArticulo)
    {
        setObjectName(QStringLiteral("FrmArticulosABMDescripcionAdicional"));
        setWindowTitle(QStringLiteral("Observaciones Descripción Adicional"));
        auto* campos = new QFormLayout;
        auto* lblCodigo = new QLabel(codigo, this);
        lblCodigo->setObjectName(QStringLiteral("LblCodigo"));
        campos->addRow(QStringLiteral("Código :"), lblCodigo);
        for (int i = 0; i < 3; ++i) {
            // QStringList::value gives an empty string past the end, so an article with fewer than
            // three stored lines still gets three edits.
            auto* e = new QLineEdit(lineas.value(i), this);
            e->setObjectName(QStringLiteral("EdtRenglon%1").arg(i + 1));
            e->setMaxLength(kLargoDescripcionAdicional);
            // Four characters more than the limit leave room for the frame and margins: 40
            // characters give a width of 44 average ones.
            e->setMinimumWidth(e->fontMetrics().averageCharWidth() * (kLargoDescripcionAdicional + 4));
            campos->addRow(QStringLiteral("Renglón %1").arg(i + 1), e);
            m_lineas << e;
        }
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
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
        m_lineas.first()->setFocus();
    }

private:
    void grabar()
    {
        QStringList lineas;
        for (QLineEdit* e : m_lineas)
            lineas << e->text();
        // A failed write leaves the dialog open with the typed texts still in the edits.
        if (GrabaDescripcionAdicional(m_idArticulo, lineas))
            accept();
    }

    int m_idArticulo;
    QList<QLineEdit*> m_lineas;
};

} // namespace

int AbrirArticulosABMDescripcionAdicional(int IdArticulo)
{
    QString codigo;
    QStringList lineas;
    if (!LeerDescripcionAdicional(IdArticulo, codigo, lineas))
        return mrCancel;
    // The guard is a local, so it lasts until exec has returned and the function ends.
    GuardaEnterComoTab enterComoTab(true);
    TFrmArticulosABMDescripcionAdicional form(IdArticulo, codigo, lineas);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
