#include "RegistrosArticulos.h"

namespace {

template <class R, std::size_t N> void cortar(R& r, const TextoFijo<R> (&textos)[N])
{
    for (const auto& t : textos) {
        QString& texto = r.*(t.campo);
        if (texto.size() > t.largo)
            texto.truncate(t.largo);
    }
}

} // namespace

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
    cortar(r, kTextosRArticulo);
}

void CortaTextos(TRInsumo& r)
{
    cortar(r, kTextosRInsumo);
}

void CortaTextos(TRCodArtCompuesto& r)
{
    cortar(r, kTextosRCodArtCompuesto);
}
