/*
 * Fills the cash-box combos with a visible name and the key as item data, so that screens read
 * back a letter or an id and not a row position.
 */
#include "CajaComun.h"

#include "CajaOperaciones.h"
#include "DtModComprobantesConsultas.h"
#include "DtModDivisas.h"
#include "Registros.h"
#include "qmkMensajes.h"

#include <QComboBox>

void LlenarComboDivisas(QComboBox* combo)
{
    combo->clear();
    const QChar base = MonedaCaja();
    for (const TRDivisa& d : ListaDivisas(0x60)) {
        combo->addItem(d.Nombre, QVariant(QString(d.Codigo)));
        if (d.Codigo == base)
            combo->setCurrentIndex(combo->count() - 1);
    }
}

QChar DivisaElegida(const QComboBox* combo)
{
    // With nothing selected the data is an invalid variant, its text is empty and the result is a
    // null QChar.
    const QString s = combo->currentData().toString();
    return s.isEmpty() ? QChar() : s.at(0);
}

void LlenarComboUsuariosCaja(QComboBox* combo, int soloId, int excluirId)
{
    // Read before clear() loses it, so that a refill keeps the user if still listed.
    const int anterior = combo->currentData().toInt();
    combo->clear();
    for (const TRUsuarioCaja& u : UsuariosCaja(soloId, excluirId))
        combo->addItem(u.Usuario, u.IdUsuario);
    const int i = combo->findData(anterior);
    combo->setCurrentIndex(i >= 0 ? i : (combo->count() > 0 ? 0 : -1));
}

void AvisarOperacionRegistrada(const TRComprobante& c)
{
    MsjInfo(QStringLiteral("Operacion %1 registrada con exito.").arg(GetNombreAbrevYNroComprobante(c.IdComprobante)));
}
