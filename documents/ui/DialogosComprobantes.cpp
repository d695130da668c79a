/*
 * Small helpers for building the document dialogs. The two model helpers load every row before
 * counting, so a drop-down index and a model row mean the same record.
 */
#include "DialogosComprobantes.h"

#include "DlgComun.h"
#include "DtMod.h"
#include "TAppMsg.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>

void AplicarSkinEntidad(QWidget* form)
{
    if (DtMod && HayConexionDtMod())
        AjustarFormASkin(form, DtMod->EntidadTexto(QStringLiteral("Skin")));
}

void LlenarCombo(QComboBox* combo, QSqlQueryModel* modelo, const QString& campo)
{
    combo->clear();
    // Qt may load a query model in blocks; without this loop rowCount would count just the rows
    // read so far.
    while (modelo->canFetchMore())
        modelo->fetchMore();
    for (int f = 0; f < modelo->rowCount(); ++f)
        combo->addItem(modelo->record(f).value(campo).toString());
}

int FilaDeValor(QSqlQueryModel* modelo, const QString& campo, qint64 valor)
{
    while (modelo->canFetchMore())
        modelo->fetchMore();
    for (int f = 0; f < modelo->rowCount(); ++f)
        if (modelo->record(f).value(campo).toLongLong() == valor)
            return f;
    return -1;
}

void BotonesAlFinal(DialogoBase* dialogo)
{
    // The widget before the dialog in the circular focus chain is the last one made, so call this
    // after creating the fields.
    QWidget* ultimo = dialogo->previousInFocusChain();
    if (ultimo == dialogo->botonCancelar() || ultimo == dialogo)
        return;
    QWidget::setTabOrder(ultimo, dialogo->botonAceptar());
    QWidget::setTabOrder(dialogo->botonAceptar(), dialogo->botonCancelar());
}
