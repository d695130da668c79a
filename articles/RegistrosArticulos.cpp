/*
 * Clears each article record by assigning a newly built one, so its fields take the defaults of
 * their declarations, and cuts texts by handing the record and its table of widths to Cortar.
 */
#include "RegistrosArticulos.h"

void LimpiaRArticulo(TRArticulo& r)
{
    r = TRArticulo {};
}

void LimpiaRInsumo(TRInsumo& r)
{
    r = TRInsumo {};
}

void LimpiaARInsumos(TARInsumos& a)
{
    a.fill(TRInsumo {});
}

void LimpiaRCodArtCompuesto(TRCodArtCompuesto& r)
{
    r = TRCodArtCompuesto {};
}

void AsignaArticulo(const TRArticulo& origen, TRArticulo& destino)
{
    if (origen.IdArticulo == 0 || origen.Codigo.isEmpty())
        return;
    destino = origen;
}

void CortaTextos(TRArticulo& r)
{
    Cortar(r, kTextosRArticulo);
}

void CortaTextos(TRInsumo& r)
{
    Cortar(r, kTextosRInsumo);
}

void CortaTextos(TRCodArtCompuesto& r)
{
    Cortar(r, kTextosRCodArtCompuesto);
}
