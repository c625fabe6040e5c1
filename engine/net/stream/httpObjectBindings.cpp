// The script methods of HTTPObject.
#include "console/scriptBinding.h"
#include "net/stream/httpObject.h"

// Passes script calls on to HTTPObject, which connects first and sends later.
SCRIPT_METHOD(HTTPObject, get, void, 4, 5,
              "(addr, requestURI [, query]) Send a GET request for the path (and query) to the address.")
{
   // A missing query becomes null and adds no '?'; an empty one still adds it.
   object->get(args.text(0), args.text(1), args.has(2) ? args.text(2) : nullptr);
}

SCRIPT_METHOD(HTTPObject, post, void, 6, 6,
              "(addr, requestURI, query, post) Send a POST request with the post text as a form body.")
{
   object->post(args.text(0), args.text(1), args.text(2), args.text(3));
}
