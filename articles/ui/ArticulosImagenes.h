#pragma once
// The pictures of an article: the images tab the article master screen embeds, where pictures are
// added, browsed and removed, and the picture viewer "Imagen" for one article.

#include <QWidget>

class QLabel;
class QPushButton;
class QSqlQueryModel;
class QTableView;

// The images tab. It follows the article given with setArticulo; a picture is fetched only while
// the tab is on screen, and its temporary file is deleted once shown.
class TWidArticulosImagenes : public QWidget {
public:
    explicit TWidArticulosImagenes(QWidget* padre = nullptr);
    ~TWidArticulosImagenes() override;

    // 0: no article (the tab is disabled).
    void setArticulo(qint64 idArticulo);
    qint64 articulo() const { return m_idArticulo; }
    // Stores the file for the shown article and lists it ("Cargar Imagen de Artículo" after the
    // file dialog).
    bool cargarArchivo(const QString& archivo);
    // "Borrar Imagen": asks, marks the current picture deleted and lists the rest.
    void borrarActual();
    int cantidad() const;
    int filaActual() const;
    void irA(int fila);
    // Whether a picture is shown in the frame.
    bool hayImagen() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void reabrir();
    void mostrarActual();

    qint64 m_idArticulo = 0;
    QSqlQueryModel* m_modelo;
    QTableView* m_lista;
    QLabel* m_imagen;
    QPushButton* m_borrar;
};

// Shows the pictures of the article, one at a time, without blocking other windows, and returns
// when the viewer is closed. Nothing for id 0 or while a viewer is open; an article without
// pictures gets "Artículo sin Images".
void AbrirArticulosImagenesMuestra(qint64 Id_Articulo);
// Whether the viewer is open now.
bool ArticulosImagenesMuestraAbierto();
