/*
 * Reads two articles, lays the first one's data over the second in memory and writes the second
 * back.
 */
#include "CopiaArticulo.h"

#include "DtMod.h"
#include "DtModArticulos.h"
#include "RegistrosArticulos.h"

bool CopiaDatosArticulo(qint64 idOrigen, qint64 idDestino)
{
    TRArticulo origen;
    TRArticulo destino;
    if (!LeerArticulo(LeerArtXId, idOrigen, origen) || !LeerArticulo(LeerArtXId, idDestino, destino))
        return false;
    // The destination's identity is set aside before AsignaArticulo overwrites it; otherwise
    // ActualizaArticulo would receive the origin's id and codes.
    const int id = destino.IdArticulo;
    const QString codigo = destino.Codigo.left(20);
    const QString codigoExtenso = destino.CodigoExtenso.left(20);
    AsignaArticulo(origen, destino);
    destino.IdArticulo = id;
    destino.Codigo = codigo;
    destino.CodigoExtenso = codigoExtenso;
    const QDate hoy = GetFechaHoraServidor().date();
    destino.FechaAlta = hoy;
    destino.FechaUltimoCambio = hoy;
    destino.FechaUltimaCompra = hoy;
    destino.Id_UltProveedor = 0;
    destino.CodUltProveedor.clear();
    return ActualizaArticulo(destino);
}
