// The articles and companies files (fixed records of 992 and 1544 bytes). Whatever the bytes, each
// whole record either is refused or reads into a record that writes back to a record of the same
// size, which reads again to the same bytes; the file check lists every record that does not read,
// a short last one included.

#include "ArticulosArchivo.h"
#include "EmpresasArchivo.h"
#include "NvFuzz.h"

namespace {

template <class R, class Leer, class Escribir>
void Registros(const QByteArray& bytes, int tamano, Leer leer, Escribir escribir, QList<int>& malos)
{
    int n = 0;
    for (qsizetype desde = 0; desde < bytes.size(); desde += tamano) {
        ++n;
        R r;
        if (!leer(bytes.mid(desde, tamano), r)) {
            malos << n;
            continue;
        }
        const QByteArray escrito = escribir(r);
        NV_FUZZ_PROMESA(escrito.size() == tamano);
        R otra;
        NV_FUZZ_PROMESA(leer(escrito, otra));
        NV_FUZZ_PROMESA(escribir(otra) == escrito);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const QByteArray bytes = NvFuzzBytes(datos, tamano);
    const QString archivo = NvFuzzArchivo(QStringLiteral("tabla.nxe"), bytes);

    QList<int> malos;
    Registros<TRArticulo>(
        bytes, kTamRegistroArchivoArticulo, LeerRegistroArchivoArticulo, RegistroArchivoArticulo, malos);
    QList<int> verificados;
    NV_FUZZ_PROMESA(VerificarArchivoArticulos(archivo, verificados));
    NV_FUZZ_PROMESA(verificados == malos);

    malos.clear();
    Registros<TREmpresa>(
        bytes, kTamRegistroArchivoEmpresa, LeerRegistroArchivoEmpresa, RegistroArchivoEmpresa, malos);
    return 0;
}
