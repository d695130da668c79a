#include "EmpresasCategoriasABM.h"

#include "EmpresasCategorias.h"
#include "TablaSimpleABM.h"
#include "TablasSimples.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QPushButton>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace {

class TFrmEmpresasCategoriasABM : public TFrmTablaSimpleABM {
public:
    TFrmEmpresasCategoriasABM(const QString& titulo, bool modoABM)
        : TFrmTablaSimpleABM(CreaModeloCategorias(nullptr), QStringLiteral("Id_Categoria"), modoABM,
            [this] { return IdUltimaAltaTablaSimple(modelo()); })
    {
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("ABM de Categorias de Empresas") : titulo);
        agregarCampo(QStringLiteral("Categoria :"), QStringLiteral("Categoria"), 60);
        agregarCampo(QStringLiteral("Observación :"), QStringLiteral("Observacion"), 200);
        mostrarColumna(QStringLiteral("Categoria"), QStringLiteral("Categoria"), 300);
        alCambiarFila(filaModelo());
    }

protected:
    void prepararGrabacion(int fila) override { PreparaCategoriaParaGrabar(modelo(), fila); }
    QString preguntaEliminar() const override { return QStringLiteral("Seguro de eliminar la Categoria?"); }
    void alCambiarFila(int fila) override
    {
        // The category every firm has can be chosen but neither changed nor removed.
        const bool fija = fila >= 0
            && modelo()->record(fila).value(QStringLiteral("Categoria")).toString() == kSinCategoria;
        botonEdita()->setEnabled(!fija);
        botonElimina()->setEnabled(!fija);
    }
};

} // namespace

int AbrirEmpresasCategoriasABM(const QString& Titulo, bool ModoABM, quint16& IdCategoria)
{
    GuardaEnterComoTab enterComoTab(false);
    TFrmEmpresasCategoriasABM form(Titulo, ModoABM);
    form.ubicar(IdCategoria);
    const int resultado = form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    if (resultado == mrOk)
        IdCategoria = quint16(form.idActual());
    return resultado;
}
