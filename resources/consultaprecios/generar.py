#!/usr/bin/env python3
"""Draws the three pictures of the price checker as GIF files: the animated barcode that invites
to scan, the picture for no article and the one for an article without picture. Run it here to
draw them again; the program embeds the files it writes."""

import struct

PALETA = [
    (255, 255, 255), (0, 0, 0), (220, 30, 30), (200, 200, 200),
    (110, 110, 110), (224, 112, 0), (60, 120, 200), (240, 240, 240),
]
BLANCO, NEGRO, ROJO, GRIS, GRIS_OSCURO, NARANJA, AZUL, CLARO = range(8)


def lzw(pixeles, minimo=8):
    """The GIF variant of LZW: variable code width up to 12 bits, a clear code when the table is full."""
    clear, fin = 1 << minimo, (1 << minimo) + 1
    salida = bytearray()
    acumulado = bits = 0

    def poner(codigo, ancho):
        nonlocal acumulado, bits
        acumulado |= codigo << bits
        bits += ancho
        while bits >= 8:
            salida.append(acumulado & 0xFF)
            acumulado >>= 8
            bits -= 8

    def nueva_tabla():
        return {(i,): i for i in range(clear)}, fin + 1, minimo + 1

    tabla, siguiente, ancho = nueva_tabla()
    poner(clear, ancho)
    actual = ()
    for p in pixeles:
        candidato = actual + (p,)
        if candidato in tabla:
            actual = candidato
            continue
        poner(tabla[actual], ancho)
        if siguiente < 4096:
            tabla[candidato] = siguiente
            siguiente += 1
            if siguiente > (1 << ancho) and ancho < 12:
                ancho += 1
        else:
            poner(clear, ancho)
            tabla, siguiente, ancho = nueva_tabla()
        actual = (p,)
    if actual:
        poner(tabla[actual], ancho)
    poner(fin, ancho)
    if bits:
        salida.append(acumulado & 0xFF)
    return bytes(salida)


def bloques(datos):
    r = bytearray()
    for i in range(0, len(datos), 255):
        trozo = datos[i:i + 255]
        r.append(len(trozo))
        r += trozo
    r.append(0)
    return bytes(r)


def gif(nombre, ancho, alto, cuadros, demora=12):
    paleta = b"".join(bytes(c) for c in PALETA)
    paleta += bytes(3 * (256 - len(PALETA)))
    r = bytearray(b"GIF89a")
    r += struct.pack("<HHBBB", ancho, alto, 0xF7, 0, 0)
    r += paleta
    if len(cuadros) > 1:
        r += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for cuadro in cuadros:
        r += struct.pack("<BBBBHB", 0x21, 0xF9, 4, 0, demora, 0) + b"\x00"
        r += struct.pack("<BHHHHB", 0x2C, 0, 0, ancho, alto, 0)
        r.append(8)
        r += bloques(lzw(cuadro))
    r.append(0x3B)
    with open(nombre, "wb") as f:
        f.write(r)


def lienzo(ancho, alto, color):
    return [[color] * ancho for _ in range(alto)]


def rect(img, x0, y0, x1, y1, color):
    for y in range(max(0, y0), min(len(img), y1)):
        fila = img[y]
        for x in range(max(0, x0), min(len(fila), x1)):
            fila[x] = color


def circulo(img, cx, cy, radio, grosor, color):
    for y in range(len(img)):
        for x in range(len(img[0])):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if radio - grosor <= d <= radio:
                img[y][x] = color


def linea(img, x0, y0, x1, y1, grosor, color):
    pasos = max(abs(x1 - x0), abs(y1 - y0))
    for i in range(pasos + 1):
        x = x0 + (x1 - x0) * i // pasos
        y = y0 + (y1 - y0) * i // pasos
        rect(img, x - grosor // 2, y - grosor // 2, x + grosor // 2 + 1, y + grosor // 2 + 1, color)


def plano(img):
    return [p for fila in img for p in fila]


def codigo_de_barras():
    ancho, alto = 240, 140
    anchos = [3, 1, 2, 1, 1, 3, 2, 1, 1, 2, 3, 1, 1, 1, 2, 2, 1, 3, 1, 2, 1, 1, 3, 1, 2, 2, 1, 1, 3, 1, 2, 1]
    base = lienzo(ancho, alto, BLANCO)
    x = 24
    for i, w in enumerate(anchos):
        if i % 2 == 0:
            rect(base, x, 20, x + w * 2, 120, NEGRO)
        x += w * 2 + 2
    cuadros = []
    for paso in range(12):
        img = [fila[:] for fila in base]
        y = 22 + paso * 8
        rect(img, 12, y, ancho - 12, y + 3, ROJO)
        cuadros.append(plano(img))
    return ancho, alto, cuadros


def sin_articulo():
    ancho = alto = 240
    img = lienzo(ancho, alto, CLARO)
    circulo(img, 100, 100, 60, 12, GRIS_OSCURO)
    linea(img, 145, 145, 200, 200, 16, GRIS_OSCURO)
    rect(img, 94, 70, 106, 110, NARANJA)
    rect(img, 94, 118, 106, 130, NARANJA)
    return ancho, alto, [plano(img)]


def sin_imagen():
    ancho = alto = 240
    img = lienzo(ancho, alto, CLARO)
    rect(img, 40, 70, 200, 180, GRIS)
    rect(img, 90, 55, 150, 72, GRIS)
    circulo(img, 120, 125, 38, 10, GRIS_OSCURO)
    linea(img, 30, 200, 210, 40, 10, ROJO)
    return ancho, alto, [plano(img)]


if __name__ == "__main__":
    for nombre, dibujo in (("BarCode.gif", codigo_de_barras), ("SinArticulo.gif", sin_articulo),
                           ("SinImagen.gif", sin_imagen)):
        a, h, cuadros = dibujo()
        gif(nombre, a, h, cuadros)
