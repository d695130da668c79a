#pragma once
// "Reemplazos de Articulos": the editor of every article's replacements and the picker of one
// replacement of an article.

#include "RegistrosArticulos.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QGroupBox;

class TFrmArticulosReemplazos : public QDialog {
public:
    // idArtMaster 0: the editor; otherwise the picker of that article's replacements.
    explicit TFrmArticulosReemplazos(int idArtMaster, QWidget* padre = nullptr);
    ~TFrmArticulosReemplazos() override;

    // Runs the search with the code box (porCodigo) or the description box.
    void buscar(bool porCodigo);
    void agregarReemplazo(int idReemplazo);
    void eliminar();
    // The current replacement's article id; 0 when none.
    int idReemplazoActual() const;

    QLineEdit* editCodigo() const { return m_codigo; }
    QLineEdit* editDescripcion() const { return m_descripcion; }
    QTableView* grillaMaestros() const { return m_grMaestros; }
    QTableView* grillaReemplazos() const { return m_grReemplazos; }
    QPushButton* botonAceptar() const { return m_aceptar; }
    QGroupBox* grupoReemplazos() const { return m_grpReemplazos; }

    static bool abierto();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refrescarMaestros(int fila);
    void alMoverMaestro();
    void alMoverReemplazo();
    void mostrarColumnas(QTableView* g, QSqlQueryModel* m, bool maestros);

    int m_idArtMaster;
    bool m_porCodigo = false;
    QLineEdit* m_codigo;
    QLineEdit* m_descripcion;
    QSqlQueryModel* m_mdMaestros;
    QSqlQueryModel* m_mdReemplazos;
    QTableView* m_grMaestros;
    QTableView* m_grReemplazos;
    QGroupBox* m_grpReemplazos;
    QPushButton* m_agregar;
    QPushButton* m_eliminar;
    QPushButton* m_aceptar;
    QPushButton* m_cancelar;
    QPushButton* m_salir;
};

// The editor, not modal: it lets the other windows work and returns once it is closed.
void AbrirArticulosReemplazos();
// The picker; the article is cleared and, on OK, holds the chosen replacement. Returns the modal
// result (0 when the editor or a picker is already open).
int AbrirArticulosReemplazosDeArticulo(int Id_Articulo, TRArticulo& Art);
