#!/usr/bin/env python3
"""Writes the first catalogue's data: products.csv, 45 products of a small shop, and a
picture of each in pictures/ (small PNG files, each of a size and colour of its own, so that a
PDF's images tell whose they are: product n's is (40 + n) x (30 + n) pixels).

Run it again to make the files afresh; it writes nothing else."""

import csv
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Name, category, description: commas and quotes inside values, a description over two
# lines, German and Japanese text.
PRODUCTS = [
    ('Oak Desk Lamp', 'Lighting', 'Warm light, solid oak base, café finish'),
    ('Lampe "Eiche", groß', 'Lighting', 'Warmes Licht, Sockel aus Eiche'),
    ('Brass Reading Light', 'Lighting', 'Adjustable arm, 40 cm reach'),
    ('Paper Lantern "Tsuki"', 'Lighting', 'Rice paper, 45 cm'),
    ('和紙ランプ', 'Lighting', '手漉き和紙のシェード'),
    ('Linen Cushion', 'Living', 'Stone-washed linen, 45 x 45 cm'),
    ('Kissen aus Leinen', 'Living', 'Leinen\nzweite Zeile: waschbar bei 40 °C'),
    ('Wool Throw, Grey', 'Living', 'Merino wool, 130 x 170 cm'),
    ('Sheepskin Rug', 'Living', 'Natural, about 60 x 90 cm'),
    ('Rattan Basket, Large', 'Living', 'Hand-woven, 38 cm across'),
    ('座布団 (Zabuton)', 'Living', '綿100%、55 x 59 cm'),
    ('Ceramic Mug', 'Kitchen', 'Stoneware, 350 ml'),
    ('Tasse "Morgen"', 'Kitchen', 'Steingut, spülmaschinenfest'),
    ('急須 (Teekanne)', 'Kitchen', 'Gusseisen, 0,6 l'),
    ('Walnut Tray', 'Kitchen', 'Oiled walnut, 40 x 28 cm'),
    ('Olive Wood Board', 'Kitchen', 'Each one unique, 35 cm'),
    ('Enamel Jug, 1 l', 'Kitchen', 'White enamel, blue rim'),
    ('Glass Carafe', 'Kitchen', 'Mouth-blown, 1.2 l'),
    ('Linen Tea Towel, 2 pcs', 'Kitchen', 'Natural linen, 50 x 70 cm'),
    ('箸 (Chopsticks), 5 pairs', 'Kitchen', '竹製、23 cm'),
    ('Salt Cellar "Meer"', 'Kitchen', 'Marmor, mit Löffel'),
    ('Copper Saucepan', 'Kitchen', 'Tin-lined, 16 cm'),
    ('Cast Iron Skillet', 'Kitchen', 'Pre-seasoned, 26 cm'),
    ('Bread Bin, Beech', 'Kitchen', 'Roll top, 42 x 25 cm'),
    ('Übertopf', 'Garden', 'Ton, 18 cm'),
    ('Terracotta Pot, Small', 'Garden', 'Frost-proof, 12 cm'),
    ('Watering Can "Classic"', 'Garden', 'Galvanised steel, 5 l'),
    ('Garden Twine, 3 rolls', 'Garden', 'Jute, 3 x 60 m'),
    ('Pruning Shears', 'Garden', 'Carbon steel, ash handles'),
    ('盆栽鋏 (Bonsai Scissors)', 'Garden', '手打ち、18 cm'),
    ('Seed Tin, Enamel', 'Garden', 'Airtight, with label card'),
    ('Bird Feeder', 'Garden', 'Larch, with a copper roof'),
    ('Notebook, A5, Dotted', 'Stationery', '192 pages, lay-flat binding'),
    ('Notizbuch "Reise"', 'Stationery', 'A6, Fadenheftung, 128 Seiten'),
    ('Fountain Pen, Black', 'Stationery', 'Steel nib, medium'),
    ('万年筆インク (Ink), Blue', 'Stationery', '50 ml'),
    ('Desk Organiser', 'Stationery', 'Oak, three compartments'),
    ('Pencil Set, 12 pcs', 'Stationery', 'Cedar, HB to 6B'),
    ('Washi Tape, 5 rolls', 'Stationery', '15 mm x 10 m each'),
    ('Brass Ruler, 30 cm', 'Stationery', 'Engraved metric scale'),
    ('Letter Paper, 50 sheets', 'Stationery', 'Cotton, 100 g/m²'),
    ('Candle "Wald", 2 pcs', 'Living', 'Bienenwachs, 25 cm'),
    ('Cotton Bath Towel', 'Living', 'Organic cotton, 70 x 140 cm'),
    ('Wall Clock, Ash', 'Living', 'Silent movement, 30 cm'),
    ('手ぬぐい (Tenugui)', 'Living', '綿、35 x 90 cm'),
]


def price(n):
    # Every price is one of its own, and none of them comes again as a changed price.
    return '%.2f' % (6 + n * 2.35)


def png(path, width, height, rgb):
    raw = b''.join(b'\x00' + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))

    header = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                  chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    pictures = os.path.join(HERE, 'pictures')
    os.makedirs(pictures, exist_ok=True)
    with open(os.path.join(HERE, 'products.csv'), 'w', encoding='utf-8', newline='') as out:
        rows = csv.writer(out, lineterminator='\n')
        rows.writerow(['SKU', 'Name', 'Category', 'Price', 'Description', 'Picture'])
        for n, (name, category, description) in enumerate(PRODUCTS, start=1):
            sku = 'FC-%03d' % n
            picture = sku + '.png'
            rows.writerow([sku, name, category, price(n), description, picture])
            png(os.path.join(pictures, picture), 40 + n, 30 + n,
                ((n * 53) % 256, (n * 97) % 256, (n * 151) % 256))


if __name__ == '__main__':
    main()
